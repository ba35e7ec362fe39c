// SPDX-License-Identifier: GPL-3.0-or-later
// The grid workspace on a real model over generated photos: which cards show under each
// filter and search and what the chips and the footer count, the header's summary, the
// empty state, the reshuffle, scrolling to the selection, the cards' clicks, double
// clicks, drags and drops, and the cards as a screen reader reads them.
#include <clocale>
#include <set>

#include <QAccessible>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QUrl>

#include "app/kit/ElidedLabel.h"
#include "app/kit/FilterChip.h"
#include "app/kit/FirstThatFits.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/PlayButton.h"
#include "app/kit/SearchField.h"
#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/kit/UnsavedDot.h"
#include "app/model/TimeFormat.h"
#include "app/ui/DropHandling.h"
#include "app/ui/FilterChips.h"
#include "app/ui/GridArea.h"
#include "app/ui/GridPanel.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/ThumbSizeSlider.h"
#include "app/ui/ThumbnailCache.h"
#include "engine/model/Preset.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using slideengine::Uuid;
namespace fs = std::filesystem;

namespace {

// Builds a GridPanel over a real AppModel inside the Grid helper, changes the model or sends Qt
// events to the panel, and then reads back the model, the cards and the painted pixels. Cards have
// one running number throughout, slides first and unused photos after them, and the helpers, the
// drags and the accessible children all use it. Photos are read in the background, so a test that
// opens a folder or drops files waits for that work before it looks at the result.
QString fileName(const std::string& url) {
    return QUrl(QString::fromStdString(url)).fileName();
}

// "S2:IMG_0042" for the slide card numbered 2, "U:sunset" for an unused photo's card.
QStringList cardsOf(const GridArea& area) {
    // Slides come before unused photos, as in the area itself. The slide number is the zero-based
    // index plus one, and only the last suffix is cut from the file name.
    QStringList cards;
    for (const auto& slide : area.slides())
        cards << QStringLiteral("S%1:").arg(slide.index + 1) +
                     QFileInfo(fileName(slide.url)).completeBaseName();
    for (const auto& photo : area.unused())
        cards << QStringLiteral("U:") + photo.name();
    return cards;
}

// Everything one test needs, made afresh for each test so that settings, photos and undo steps do
// not carry over. The panel is not made by the constructor: tests prepare the model first, or make
// the panel first to see that it follows later changes.
class Grid {
  public:
    // The settings file lies in this object's own temporary folder, so no test reads or writes the
    // user's settings. Autosave is turned off before a test changes the model.
    Grid() : settings(dir.filePath(QStringLiteral("settings.ini"))), cache({}, 2) {
        model().setAutosaveEnabled(false);
    }
    AppModel& model() { return fixture.model(); }
    void makePanel(QSize size = {1200, 800}) {
        panel = std::make_unique<GridPanel>(model(), settings, cache);
        panel->resize(size);
    }
    // Waits until the window is really on screen and then handles pending events, so that layout
    // and visibility have settled before a test measures or clicks.
    void show() {
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        QCoreApplication::processEvents();
    }
    // A folder of IMG_0042.jpg, IMG_0043.jpg and sunset.png; the timeline shows a photo
    // from elsewhere, then IMG_0042 twice.
    void openFolderWithThreeSlides() {
        const fs::path folder = fs::path(dir.path().toStdString()) / "photos";
        fs::create_directories(folder);
        for (const char* name : {"IMG_0042.jpg", "IMG_0043.jpg", "sunset.png"})
            test::writeJpeg(folder / name, 64, 36);
        // With false the photos only fill the browser; openFolderOfSlides passes true and gets
        // them on the timeline as well. The list of photos is complete only after the background
        // work has finished, so it is read after that.
        model().openBrowser(test::urlOf(folder), false);
        test::finishBackgroundWork();
        QCOMPARE(model().browserImages().size(), std::size_t{3});
        const auto img42 = imageNamed(QStringLiteral("IMG_0042.jpg"));
        // X goes in first and becomes slide 1. IMG_0042 then takes slides 2 and 3, which leaves
        // IMG_0043 and sunset unused: five cards in all.
        model().insert(std::vector{test::photo("X.jpg")});
        model().insert(std::vector{img42, img42});
    }
    // Returns a copy, or an empty ImageInfo when no browsed photo has that name.
    slideengine::ImageInfo imageNamed(const QString& name) {
        for (const auto& image : model().browserImages())
            if (fileName(image.url) == name) return image;
        return {};
    }
    // n slides of generated photos in the browsed folder.
    void openFolderOfSlides(int n) {
        const fs::path folder = fs::path(dir.path().toStdString()) / "many";
        fs::create_directories(folder);
        // Numbers are padded to two digits (p00, p01 and so on), so the order of the names is the
        // order of the numbers for up to 100 photos.
        for (int i = 0; i < n; ++i)
            test::writeJpeg(folder / QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')).toStdString(),
                            32, 18);
        model().openBrowser(test::urlOf(folder), true);
        test::finishBackgroundWork();
        QCOMPARE(model().items().size(), std::size_t(n));
    }
    // The point is in the area's coordinates, not the panel's, so events made with it have to be
    // sent to the area.
    QPoint centreOf(int card) const { return panel->area()->cardRect(card).center().toPoint(); }

    // The order of these members matters. The settings path comes from dir, so dir is built first.
    // The panel works on the model, settings and cache, so it is declared last and destroyed
    // before them.
    QTemporaryDir dir;
    test::ModelFixture fixture;
    Settings settings;
    ThumbnailCache cache;
    std::unique_ptr<GridPanel> panel;
};

} // namespace

// Qt Test runs each private slot as a test, once per row where a _data slot fills a table. Each
// test makes its own Grid; the few things shared by the whole process, such as the locale, are put
// back by the test that changes them.
class GridPanelTest final : public QObject {
    Q_OBJECT

  private slots:
    void sectionsChipsAndFooter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("cards");
        // Names the three slides that openFolderWithThreeSlides makes. The rows below depend on
        // that set of photos.
        const QStringList slides{"S1:X", "S2:IMG_0042", "S3:IMG_0042"};
        QTest::newRow("all: slides, then unused") << "all"
                                                  << "" << slides + QStringList{"U:IMG_0043", "U:sunset"};
        QTest::newRow("unused hides every slide") << "unused"
                                                  << "" << QStringList{"U:IMG_0043", "U:sunset"};
        QTest::newRow("used hides every unused photo") << "used"
                                                       << "" << slides;
        // Numbers stay positions on the whole timeline while a search hides slide 1.
        QTest::newRow("search keeps timeline numbers")
            << "all"
            << "img" << QStringList{"S2:IMG_0042", "S3:IMG_0042", "U:IMG_0043"};
        // Matches sunset.png through its suffix, although cards are listed here without one, and
        // ignores case.
        QTest::newRow("the extension is part of the name") << "all"
                                                           << ".PNG" << QStringList{"U:sunset"};
        // IMG_0043 matches the query but is unused, so filter and search together leave nothing.
        QTest::newRow("search within used") << "used"
                                            << "0043" << QStringList{};
        // The leading space is part of the query. No name contains " img", so there is no match.
        QTest::newRow("not trimmed") << "all"
                                     << " img" << QStringList{};
    }
    void sectionsChipsAndFooter() {
        QFETCH(QString, filter);
        QFETCH(QString, query);
        Grid grid;
        grid.openFolderWithThreeSlides();
        grid.makePanel();
        // The rows hold raw filter names, and the optional is dereferenced unchecked, so a new row
        // has to use a name that browserFilterFromRawValue knows.
        grid.panel->setFilter(*browserFilterFromRawValue(filter.toStdString()));
        grid.panel->setQuery(query);
        QTEST(cardsOf(*grid.panel->area()), "cards");
        // Chips count before any search: slides plus unused, unused, slides; a photo on two
        // slides counts twice there, a slide from outside the folder too.
        FilterChips* chips = grid.panel->chips();
        // Three slides and two unused photos make 5. The numbers are the same in each row,
        // whatever the filter or query.
        QCOMPARE(chips->chip(BrowserFilter::all)->title(), QStringLiteral("Tất cả 5"));
        QCOMPARE(chips->chip(BrowserFilter::unused)->title(), QStringLiteral("Chưa dùng 2"));
        QCOMPARE(chips->chip(BrowserFilter::used)->title(), QStringLiteral("Đã dùng 3"));
        QCOMPARE(chips->filter(), *browserFilterFromRawValue(filter.toStdString()));
        // The footer counts library photos: IMG_0042 once, the outside photo not at all.
        QVERIFY2(grid.panel->status()->text().startsWith(QStringLiteral("1/3 đã dùng · Preset ")),
                 qPrintable(grid.panel->status()->text()));
        QVERIFY(grid.panel->emptyState()->isHidden() || !grid.panel->isVisible());
    }

    // Decomposed letters in a name are found by a composed query, as in the browser.
    void searchComposesBothSides() {
        // The name on disk is decomposed. The first query is composed, the second decomposed and
        // in capitals, so finding the photo twice needs both sides brought to one normal form and
        // one case.
        Grid grid;
        const fs::path folder = fs::path(grid.dir.path().toStdString()) / "vn";
        fs::create_directories(folder);
        test::writeJpeg(
            folder / QStringLiteral("Đà Lạt.jpg").normalized(QString::NormalizationForm_D).toStdString(), 32,
            18);
        test::writeJpeg(folder / "Hue.jpg", 32, 18);
        grid.model().openBrowser(test::urlOf(folder), false);
        test::finishBackgroundWork();
        grid.makePanel();
        grid.panel->setQuery(QStringLiteral("đà l"));
        QCOMPARE(grid.panel->area()->unused().size(), std::size_t{1});
        grid.panel->setQuery(QStringLiteral("LẠT").normalized(QString::NormalizationForm_D));
        QCOMPARE(grid.panel->area()->unused().size(), std::size_t{1});
        grid.panel->setQuery(QStringLiteral("zzz"));
        // A search that finds nothing leaves the area empty, not the empty state.
        QVERIFY(grid.panel->area()->unused().empty());
        // The panel is never shown in this test, so isVisible would be false for both pages. The
        // stack is asked which page it has chosen instead.
        QCOMPARE(static_cast<QStackedWidget*>(grid.panel->emptyState()->parentWidget())->currentWidget(),
                 grid.panel->scrollArea());
    }

    void enteringTheGridStartsOver() {
        Grid grid;
        grid.openFolderWithThreeSlides();
        grid.makePanel();
        // Enters the grid once at the start, so that the later switches to edit and back are real
        // changes of workspace.
        grid.model().setWorkspace(Workspace::grid);
        grid.panel->setFilter(BrowserFilter::unused);
        grid.panel->setQuery(QStringLiteral("sunset"));
        grid.model().setWorkspace(Workspace::edit);
        QCOMPARE(grid.panel->filter(), BrowserFilter::unused); // kept while away
        // The reset comes on entering, not on leaving. Filter and query are checked in the panel
        // and again in the search field and chips, because the controls have to follow the panel's
        // state.
        grid.model().setWorkspace(Workspace::grid);
        QCOMPARE(grid.panel->filter(), BrowserFilter::all);
        QCOMPARE(grid.panel->query(), QString());
        QCOMPARE(grid.panel->search()->query(), QString());
        QCOMPARE(grid.panel->chips()->filter(), BrowserFilter::all);
        QCOMPARE(grid.panel->area()->cardCount(), 5);
    }

    void headerSummary_data() {
        // The aspect travels as an int, which needs no metatype, and is cast back in the test.
        QTest::addColumn<int>("aspect");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("frame");
        QTest::newRow("landscape") << int(AspectRatio::landscape) << 30 << "1920×1080 · 30p";
        QTest::newRow("portrait") << int(AspectRatio::portrait) << 30 << "1080×1920 · 30p";
        QTest::newRow("square") << int(AspectRatio::square) << 30 << "1080×1080 · 30p";
        QTest::newRow("25 fps, timecode still at 30")
            << int(AspectRatio::landscape) << 25 << "1920×1080 · 25p";
    }
    void headerSummary() {
        QFETCH(int, aspect);
        QFETCH(int, fps);
        Grid grid;
        grid.fixture.addPhotos("ABCD");
        // Gives one slide a length of its own, so the total is not simply the number of slides
        // times one length.
        grid.model().update(grid.model().items()[1].id, [](SlideItem& item) { item.duration = 7.3; });
        grid.makePanel();
        // Changed after the panel was made, so the panel follows the changes.
        grid.model().setAspect(static_cast<AspectRatio>(aspect));
        grid.model().setExportFPS(fps);
        const double total = grid.model().previewTimeline().totalDuration();
        QVERIFY(total > 0);
        QCOMPARE(grid.panel->total(), total);
        QFETCH(QString, frame);
        const QString expected =
            QStringLiteral("4 slide · ") + frame + QStringLiteral(" · ") + timecode(total, 30);
        QCOMPARE(grid.panel->longSummary(), expected);
        // Guards the test itself: if both timecodes were equal for this total, the 25 fps row
        // could not show which rate the summary used.
        if (fps != 30) QVERIFY(timecode(total, fps) != timecode(total, 30));
        // Wide enough for the long summary. The header shows one of several versions by width, and
        // shown() gives the one now in view.
        grid.panel->resize(1500, 600);
        grid.show();
        auto* shown = qobject_cast<QLabel*>(grid.panel->summary()->shown());
        QVERIFY(shown);
        QCOMPARE(shown->text(), expected);
    }

    void narrowHeaderShowsTheCount() {
        Grid grid;
        grid.fixture.addPhotos("ABCDEFGHIJKL");
        // At 760 wide the long summary does not fit, and the version in view gives only the number
        // of slides.
        grid.makePanel({760, 500});
        grid.show();
        auto* shown = qobject_cast<QLabel*>(grid.panel->summary()->shown());
        QVERIFY(shown);
        QCOMPARE(shown->text(), QStringLiteral("12 slide"));
    }

    void titleAndUnsavedDot() {
        Grid grid;
        grid.makePanel();
        grid.show();
        QCOMPARE(grid.panel->title()->text(), grid.model().projectName());
        QVERIFY(!grid.panel->unsavedDot()->isVisible());
        // Adding a photo changes the project, so the dot appears at once. Undo leads back to the
        // state before the change, and the dot has to go again although nothing was saved.
        grid.fixture.addPhotos("A");
        QVERIFY(grid.panel->unsavedDot()->isVisible());
        grid.model().undo();
        QVERIFY(!grid.panel->unsavedDot()->isVisible());
    }

    void footer_data() {
        QTest::addColumn<int>("library");
        QTest::addColumn<int>("used");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<double>("transition");
        QTest::addColumn<bool>("germanLocale");
        QTest::addColumn<QString>("text");
        QTest::newRow("with a library")
            << 24 << 18 << "wedding" << 1.5 << false << "18/24 đã dùng · Preset Cưới · chuyển cảnh 1.5 s";
        // An empty library drops the whole "used of all" part, so the text never reads 0/0.
        QTest::newRow("no library, no prefix")
            << 0 << 0 << "wedding" << 1.5 << false << "Preset Cưới · chuyển cảnh 1.5 s";
        // An unknown id does not fail: the footer falls back to the name of the wedding preset.
        QTest::newRow("unknown preset names the wedding one")
            << 3 << 0 << "no-such-preset" << 0.8 << false << "0/3 đã dùng · Preset Cưới · chuyển cảnh 0.8 s";
        QTest::newRow("another preset")
            << 2 << 2 << "travel" << 2.0 << false
            << "2/2 đã dùng · Preset " + QString::fromStdString(slideengine::Preset::named("travel")->name) +
                   " · chuyển cảnh 2.0 s";
        // German writes 1,5; the footer has to keep the point in any locale.
        QTest::newRow("a point in a comma locale")
            << 0 << 0 << "wedding" << 1.5 << true << "Preset Cưới · chuyển cảnh 1.5 s";
    }
    void footer() {
        QFETCH(int, library);
        QFETCH(int, used);
        QFETCH(QString, preset);
        QFETCH(double, transition);
        QFETCH(bool, germanLocale);
        // A default-constructed QLocale holds the current default, so this copy is what gets
        // restored below.
        const QLocale before;
        if (germanLocale) {
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
            // Changes the C library's number format too, since text can be formatted through
            // either route. If the system lacks this locale the call changes nothing, and the Qt
            // default set above still applies.
            std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
        }
        Grid grid;
        std::vector<slideengine::ImageInfo> photos;
        for (int i = 0; i < library; ++i)
            photos.push_back(test::photo(QStringLiteral("L%1.jpg").arg(i).toStdString()));
        grid.model().setBrowserImages(photos);
        grid.makePanel();
        // Each used photo twice on the timeline: the footer counts photos, not slides.
        for (int i = 0; i < used; ++i)
            grid.model().insert(std::vector{photos[i], photos[i]});
        grid.model().setPresetID(preset.toStdString());
        grid.model().setTransitionDuration(transition);
        // The text is taken while the German locale is on, and the comparison waits until both
        // locales are restored. A failed comparison leaves the function at once and would
        // otherwise pass the locale on to later tests.
        const QString shown = grid.panel->status()->text();
        QLocale::setDefault(before);
        std::setlocale(LC_NUMERIC, "C");
        QTEST(shown, "text");
    }

    void emptyModel() {
        Grid grid;
        grid.makePanel();
        grid.show();
        QVERIFY(grid.panel->emptyState()->isVisible());
        QVERIFY(!grid.panel->scrollArea()->isVisible());
        QVERIFY(!grid.panel->reshuffleButton()->isEnabled());
        QVERIFY(!grid.panel->transport()->isEnabled());
        // With no slides the summary still appears, with a count of 0 and a zero timecode, while
        // reshuffle and playback are disabled.
        QCOMPARE(grid.panel->longSummary(), QStringLiteral("0 slide · 1920×1080 · 30p · 00:00:00:00"));
        QCOMPARE(grid.panel->status()->text(),
                 QStringLiteral("Preset Cưới · chuyển cảnh ") +
                     QString::number(grid.model().transitionDuration(), 'f', 1) + QStringLiteral(" s"));
        // A library of used photos only is not empty.
        grid.fixture.addPhotos("A");
        QVERIFY(!grid.panel->emptyState()->isVisible());
        QVERIFY(grid.panel->reshuffleButton()->isEnabled());
        QVERIFY(grid.panel->transport()->isEnabled());
    }

    // Files dropped on the empty state are appended like on the free area.
    void filesDroppedOnTheEmptyState() {
        Grid grid;
        const fs::path file = fs::path(grid.dir.path().toStdString()) / "new.jpg";
        test::writeJpeg(file, 32, 18);
        grid.makePanel();
        grid.show();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.string()))});
        QWidget* empty = grid.panel->emptyState();
        // Both copy and move are offered, and the panel has to choose copy so that the source does
        // not take its files as moved. The events are sent straight to the widget, without a real
        // drag by the window system.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(empty, &enter);
        QVERIFY(enter.isAccepted());
        QCOMPARE(enter.dropAction(), Qt::CopyAction);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(empty, &drop);
        QVERIFY(drop.isAccepted());
        // The dropped file is read in the background, so the slide is on the timeline only after
        // this.
        test::finishBackgroundWork();
        QCOMPARE(grid.model().items().size(), std::size_t{1});
    }

    void reshuffle() {
        Grid grid;
        grid.fixture.addPhotos("ABC");
        grid.makePanel();
        grid.show();
        // The seed is drawn at random, so one click proves little about its range. Twenty rounds
        // check the limits 1 and 999999 and the undo step again and again.
        for (int i = 0; i < 20; ++i) {
            // Apart enough not to join the previous undo step.
            grid.fixture.clock.advance(std::chrono::seconds(1));
            const auto before = grid.model().seed();
            const auto steps = grid.model().undoStack().size();
            QTest::mouseClick(grid.panel->reshuffleButton(), Qt::LeftButton);
            const auto seed = grid.model().seed();
            QVERIFY2(seed >= 1 && seed <= 999999, qPrintable(QString::number(seed)));
            // No change means no undo step. Going on would undo the step before this click and
            // fail for the wrong reason.
            if (seed == before) continue; // the same draw changes nothing
            QCOMPARE(grid.model().undoStack().size(), steps + 1);
            // Undo has to bring back the earlier seed exactly, and redo the drawn seed, not a new
            // draw.
            grid.model().undo();
            QCOMPARE(grid.model().seed(), before);
            grid.model().redo();
            QCOMPARE(grid.model().seed(), seed);
        }
    }

    void thumbSizePersistsAndReflows() {
        Grid grid;
        grid.fixture.addPhotos("ABCDEFGH");
        grid.makePanel({1200, 800});
        grid.show();
        QCOMPARE(grid.panel->thumbSize(), 260.0);
        const int before = grid.panel->area()->columns().count;
        // Calls valueEdited directly in place of dragging the handle. The new size has to reach
        // the settings, and larger cards have to leave room for fewer columns.
        grid.panel->sizeSlider()->valueEdited(420);
        QCOMPARE(grid.settings.doubleValue(SettingKey::gridThumbSize, 0), 420.0);
        QVERIFY(grid.panel->area()->columns().count < before);
        // A stored value beyond the range is limited when it is read: 9000 counts as 420, so a
        // settings file edited by hand cannot give huge cards.
        grid.settings.setValue(SettingKey::gridThumbSize, 9000.0);
        QCOMPARE(grid.panel->thumbSize(), 420.0);
    }

    // Columns stay between thumbSize and 1.5 × thumbSize; the grid stays at most 1600
    // wide, centred, whatever the window.
    void columnsAndWidth_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("thumb");
        QTest::addColumn<int>("count");
        // The padding is 24 on each side and the gap between cards 16: 584 - 48 = 536 = 2 × 260 +
        // 16, just enough for two columns.
        QTest::newRow("two of 260, padding included") << 584 << 260.0 << 2;
        // One pixel less leaves 535, so there is one column. It may not fill that room, because
        // 1.5 × 260 = 390 is the widest a card gets.
        QTest::newRow("one short of two") << 583 << 260.0 << 1;
        // The grid stops at 1600, which leaves 1552 inside the padding. Eight cards of 160 with
        // seven gaps take 1392 and a ninth would need 1568, so the eight grow to 180 each.
        QTest::newRow("wide window, capped at 1600") << 3000 << 160.0 << 8;
        // Room for 952: two cards of 420 and a gap take 856, a third does not fit, and the two
        // share the rest at 468 each.
        QTest::newRow("cards grow to 1.5 x") << 1000 << 420.0 << 2;
    }
    void columnsAndWidth() {
        QFETCH(int, width);
        QFETCH(double, thumb);
        Grid grid;
        grid.fixture.addPhotos("ABCDEFGHIJKLMNOPQRST");
        grid.settings.setValue(SettingKey::gridThumbSize, thumb);
        grid.makePanel();
        GridArea* area = grid.panel->area();
        // Sizes the area itself, outside the panel's layout, with the height it asks for at that
        // width.
        area->resize(width, area->heightForWidth(width));
        const AdaptiveColumns columns = area->columns();
        QTEST(columns.count, "count");
        QVERIFY(columns.width <= 1.5 * thumb + 1e-9);
        // The lower limit holds only when the window has room for one whole card inside the
        // padding; a narrower one has to shrink the card.
        if (width - 48 >= thumb) QVERIFY(columns.width >= thumb - 1e-9);
        const QRectF first = area->cardRect(0), last = area->cardRect(columns.count - 1);
        QVERIFY(last.right() - first.left() <= 1600 - 48 + 1e-6);
        // Centred: the same room either side.
        QVERIFY(std::abs(first.left() - (width - last.right())) <= 1.0); // whole pixels
        // Rows 24 apart.
        if (area->cardCount() > columns.count)
            QCOMPARE(area->cardRect(columns.count).top() - first.bottom(), 24.0);
    }

    void scrollsToTheSelection_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("hidden"); // the selection changes in another workspace
        QTest::newRow("paused") << false << false;
        QTest::newRow("playing") << true << false;
        QTest::newRow("hidden") << false << true;
    }
    void scrollsToTheSelection() {
        QFETCH(bool, playing);
        Grid grid;
        grid.openFolderOfSlides(40);
        // The last of 40 slides is selected before the panel exists, so it lies far below the
        // first view. The bar staying at 0 shows that opening the panel does not scroll to it.
        grid.model().select(grid.model().items().back().id, false, false, false);
        grid.makePanel({900, 500});
        grid.show();
        QScrollBar* bar = grid.panel->scrollArea()->verticalScrollBar();
        // Not at first show.
        QCOMPARE(bar->value(), 0);
        // Without room to scroll, the checks for a value of 0 would pass whatever the panel did.
        QVERIFY(bar->maximum() > 0);
        QFETCH(bool, hidden);
        grid.model().setIsPlaying(playing);
        if (hidden) grid.panel->hide();
        grid.model().select(grid.model().items()[30].id, false, false, false);
        // Shows the panel again only after the selection has changed, to see that it does not
        // catch up on a change it missed while hidden.
        if (hidden) grid.show();
        // The visible part in the area's coordinates: the bar's value is the top edge, so the
        // result can be compared with cardRect directly.
        const auto shown = [&] {
            return QRect(0, bar->value(), grid.panel->scrollArea()->viewport()->width(),
                         grid.panel->scrollArea()->viewport()->height());
        };
        const QRect card = grid.panel->area()->cardRect(30).toAlignedRect();
        if (playing || hidden) {
            // To show that nothing scrolls, the test has to wait longer than a scroll would take.
            // The case that does scroll polls instead, because the movement is gradual.
            QTest::qWait(GridPanel::scrollMilliseconds + 150);
            QCOMPARE(bar->value(), 0);
        } else {
            QTRY_VERIFY(shown().contains(card));
            // Just into view: the card sits at the bottom edge.
            QVERIFY(std::abs(shown().bottom() - card.bottom()) <= 2);
        }
    }

    // Only a plain click moves the playhead; every click that selects shows the slide page.
    void clicks_data() {
        QTest::addColumn<QList<int>>("selectedBefore"); // the first is the primary
        QTest::addColumn<int>("clicked");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::addColumn<int>("primary");
        QTest::addColumn<bool>("slidePage");
        QTest::addColumn<bool>("sought");
        const int ctrl = int(Qt::ControlModifier), shift = int(Qt::ShiftModifier);
        QTest::newRow("plain") << QList<int>{1, 3} << 2 << 0 << QList<int>{2} << 2 << true << true;
        QTest::newRow("ctrl adds") << QList<int>{1} << 3 << ctrl << QList<int>{1, 3} << 3 << true << false;
        // Ctrl on a selected card takes it out. The primary stays, and since nothing was newly
        // selected the inspector keeps its page.
        QTest::newRow("ctrl on a selected, not primary")
            << QList<int>{1, 3} << 3 << ctrl << QList<int>{1} << 1 << false << false;
        // Card 1 was the primary and leaves the selection, so card 3, the one still selected,
        // becomes the primary.
        QTest::newRow("ctrl on the primary hands it on")
            << QList<int>{1, 3} << 1 << ctrl << QList<int>{3} << 3 << false << false;
        // The range runs from the primary to the clicked card with both ends included, and the
        // primary stays where it was, so a further shift click starts from the same card.
        QTest::newRow("shift from the primary")
            << QList<int>{1} << 3 << shift << QList<int>{1, 2, 3} << 1 << true << false;
        QTest::newRow("shift backwards")
            << QList<int>{3} << 0 << shift << QList<int>{0, 1, 2, 3} << 3 << true << false;
        // With no primary there is no start for a range, so only the clicked card is selected.
        QTest::newRow("shift without a primary")
            << QList<int>{} << 3 << shift << QList<int>{3} << 3 << true << false;
        QTest::newRow("alt is ignored")
            << QList<int>{1, 3} << 2 << int(Qt::AltModifier) << QList<int>{2} << 2 << true << true;
    }
    void clicks() {
        QFETCH(QList<int>, selectedBefore);
        QFETCH(int, clicked);
        QFETCH(int, modifiers);
        Grid grid;
        const auto ids = grid.fixture.addPhotos("ABCDE");
        grid.makePanel();
        grid.show();
        auto& model = grid.model();
        // Both the set and the primary are cleared, so that each row starts from exactly the
        // selection it lists.
        model.setSelectedIDs({});
        model.setSelectedID(std::nullopt);
        for (int i = 0; i < selectedBefore.size(); ++i)
            model.select(ids[selectedBefore[i]], false, i > 0, false);
        // Each card added to a selection becomes the primary, so after the loop the last one would
        // be. This hands the role back to the first, as the table says.
        if (!selectedBefore.isEmpty()) model.setSelectedID(ids[selectedBefore.front()]);
        // Starts from another page and from slide 0, so that a change of page or a move of the
        // playhead caused by the click can be seen. Seeks are counted only after this one.
        model.setInspectorTab(InspectorTab::project);
        model.seek(0);
        const qsizetype seeksBefore = grid.fixture.player.seeks.size();
        QTest::mouseClick(grid.panel->area(), Qt::LeftButton, Qt::KeyboardModifiers(modifiers),
                          grid.centreOf(clicked));
        QFETCH(QList<int>, selectedAfter);
        std::set<Uuid> expected;
        for (int i : selectedAfter)
            expected.insert(ids[i]);
        QCOMPARE(model.selectedIDs(), expected);
        QFETCH(int, primary);
        QCOMPARE(model.selectedID(), std::optional(ids[primary]));
        QFETCH(bool, slidePage);
        QCOMPARE(model.inspectorTab(), slidePage ? InspectorTab::slide : InspectorTab::project);
        QFETCH(bool, sought);
        QCOMPARE(model.currentSlide(), std::optional(sought ? clicked : 0));
        // The player's list of seeks is checked besides the current slide, because a click that
        // seeks to where the playhead already is would not show in the slide number.
        QCOMPARE(grid.fixture.player.seeks.size() > seeksBefore, sought);
        QCOMPARE(model.workspace(), Workspace::edit); // a click never changes the workspace
    }

    void doubleClickOpensTheSlide() {
        Grid grid;
        const auto ids = grid.fixture.addPhotos("ABCDE");
        grid.makePanel();
        grid.show();
        // Starts in the grid with another slide and another inspector page chosen, so each of the
        // checks below can only pass through the double click.
        grid.model().setWorkspace(Workspace::grid);
        grid.model().select(ids[0], false, false, false);
        grid.model().setInspectorTab(InspectorTab::exportSettings);
        QTest::mouseDClick(grid.panel->area(), Qt::LeftButton, {}, grid.centreOf(3));
        QCOMPARE(grid.model().workspace(), Workspace::edit);
        QCOMPARE(grid.model().selectedIDs(), std::set<Uuid>{ids[3]});
        QCOMPARE(grid.model().selectedID(), std::optional(ids[3]));
        QCOMPARE(grid.model().inspectorTab(), InspectorTab::slide);
        QCOMPARE(grid.model().currentSlide(), std::optional(3));
    }

    void doubleClickAddsAnUnusedPhoto() {
        Grid grid;
        grid.openFolderWithThreeSlides();
        grid.makePanel();
        grid.show();
        GridArea* area = grid.panel->area();
        QCOMPARE(cardsOf(*area).last(), QStringLiteral("U:sunset"));
        // The last card is the unused sunset photo. Adding it makes slide 4 and takes it out of
        // the unused section, so the number of cards stays at five.
        QTest::mouseDClick(area, Qt::LeftButton, {}, grid.centreOf(area->cardCount() - 1));
        const auto& items = grid.model().items();
        QCOMPARE(items.size(), std::size_t{4});
        QCOMPARE(fileName(items.back().info.url), QStringLiteral("sunset.png"));
        QCOMPARE(grid.model().selectedIDs(), std::set<Uuid>{items.back().id});
        QCOMPARE(cardsOf(*area),
                 (QStringList{"S1:X", "S2:IMG_0042", "S3:IMG_0042", "S4:sunset", "U:IMG_0043"}));
        // Selecting the new slide is no reason to open it.
        QCOMPARE(grid.model().workspace(), Workspace::edit);
    }

    void unusedCardDragsItsFile() {
        Grid grid;
        grid.openFolderWithThreeSlides();
        grid.makePanel();
        const auto selected = grid.model().selectedIDs();
        Qt::DropAction action = Qt::IgnoreAction;
        // Card 3 is the first one after the three slides. The action is an out parameter:
        // prepareDrag sets it to copy for a photo's file and, as dragStartSelection shows, to move
        // for a slide.
        auto data = grid.panel->area()->prepareDrag(3, action); // IMG_0043
        QVERIFY(data);
        QCOMPARE(action, Qt::CopyAction);
        QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(
                                   grid.dir.filePath("photos/IMG_0043.jpg").toStdString()))});
        QVERIFY(!data->hasFormat(QStringLiteral("text/plain"))); // no slide payload
        QCOMPARE(grid.model().selectedIDs(), selected);
    }

    void dragStartSelection_data() {
        QTest::addColumn<QList<int>>("selectedBefore");
        QTest::addColumn<int>("dragged");
        QTest::addColumn<QList<int>>("selectedAfter");
        QTest::newRow("unselected card becomes the only one") << QList<int>{0, 1} << 3 << QList<int>{3};
        QTest::newRow("a card of the selection keeps it") << QList<int>{0, 1, 3} << 3 << QList<int>{0, 1, 3};
        QTest::newRow("nothing selected") << QList<int>{} << 2 << QList<int>{2};
    }
    void dragStartSelection() {
        QFETCH(QList<int>, selectedBefore);
        QFETCH(int, dragged);
        Grid grid;
        const auto ids = grid.fixture.addPhotos("ABCDE");
        grid.makePanel();
        auto& model = grid.model();
        model.setSelectedIDs({});
        model.setSelectedID(std::nullopt);
        // The first card replaces the selection and the later ones are added to it.
        for (int i = 0; i < selectedBefore.size(); ++i)
            model.select(ids[selectedBefore[i]], false, i > 0, false);
        model.seek(0);
        const double time = model.currentTime();
        Qt::DropAction action = Qt::IgnoreAction;
        auto data = grid.panel->area()->prepareDrag(dragged, action);
        QVERIFY(data);
        QCOMPARE(action, Qt::MoveAction);
        // The text names the card under the mouse only, even when the drag keeps a selection of
        // several cards.
        QCOMPARE(data->text(), slideDragText(ids[dragged]));
        QFETCH(QList<int>, selectedAfter);
        std::set<Uuid> expected;
        for (int i : selectedAfter)
            expected.insert(ids[i]);
        QCOMPARE(model.selectedIDs(), expected);
        // A plain click would seek, but starting a drag on the same card must not, or the preview
        // would jump with each reordering.
        QCOMPARE(model.currentTime(), time); // no seek
    }

    void drops_data() {
        QTest::addColumn<QString>("payload"); // "slide:N" or "file"
        QTest::addColumn<int>("overCard");    // -1: the free area below the cards
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("order");
        // Slide 4 is E and card 1 is B. A drop puts the slide before the card under it, so E lands
        // between A and B. The last letter in each order is the unused photo n.
        QTest::newRow("slide before a slide card") << "slide:4" << 1 << true << "AEBCDn";
        QTest::newRow("slide on the free area is refused") << "slide:0" << -1 << false << "ABCDEn";
        QTest::newRow("slide on an unused card is refused") << "slide:0" << 5 << false << "ABCDEn";
        // Accepted, so the pointer shows no refusal, but the order stays as it was.
        QTest::newRow("slide on itself does nothing") << "slide:2" << 2 << true << "ABCDEn";
        QTest::newRow("file before a slide card") << "file" << 2 << true << "ABFCDEn";
        QTest::newRow("file on the free area is appended") << "file" << -1 << true << "ABCDEFn";
        // Card 5 is the unused photo. It has no place on the timeline to insert before, so the
        // file goes to the end, while a slide dropped there is refused.
        QTest::newRow("file on an unused card is appended") << "file" << 5 << true << "ABCDEFn";
        QTest::newRow("other text is refused") << "text" << 1 << false << "ABCDEn";
    }
    void drops() {
        QFETCH(QString, payload);
        QFETCH(int, overCard);
        Grid grid;
        // Slides A to E, and one unused photo "n.jpg" in the browsed folder.
        const fs::path folder = fs::path(grid.dir.path().toStdString()) / "lib";
        fs::create_directories(folder);
        test::writeJpeg(folder / "n.jpg", 32, 18);
        test::writeJpeg(folder / "F.jpg", 32, 18);
        grid.model().openBrowser(test::urlOf(folder), false);
        test::finishBackgroundWork();
        // F is dropped from the folder, so it must not count as unused.
        std::vector<slideengine::ImageInfo> library;
        // Keeps only n.jpg in the library. With F.jpg there as well, the area would start with
        // seven cards and the numbers in the table would be wrong.
        for (const auto& image : grid.model().browserImages())
            if (fileName(image.url) == QStringLiteral("n.jpg")) library.push_back(image);
        grid.model().setBrowserImages(library);
        const auto ids = grid.fixture.addPhotos("ABCDE");
        grid.makePanel({1200, 900});
        grid.show();
        GridArea* area = grid.panel->area();
        QCOMPARE(area->cardCount(), 6);
        QMimeData data;
        if (payload.startsWith(QStringLiteral("slide:")))
            data.setText(slideDragText(ids[payload.mid(6).toInt()]));
        else if (payload == QStringLiteral("file"))
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder / "F.jpg").string()))});
        else
            data.setText(QStringLiteral("hello"));
        // The free area is hit 12 pixels below the unused photo, which is the last card.
        const QPoint at = overCard >= 0 ? grid.centreOf(overCard)
                                        : QPoint(area->width() / 2, int(area->cardRect(5).bottom()) + 12);
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &enter);
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &move);
        QFETCH(bool, accepted);
        // The answer is read from the move event, which like the enter event has to decide for the
        // card now under the pointer.
        QCOMPARE(move.isAccepted(), accepted);
        const bool onSlide = overCard >= 0 && overCard < 5;
        // The drop bar marks slide cards only. A file over the free area or over the unused card
        // is accepted without a target, because it will be appended.
        QCOMPARE(area->dropTarget(), accepted && onSlide ? std::optional(ids[overCard]) : std::nullopt);
        QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        if (accepted) QCOMPARE(drop.dropAction(), Qt::CopyAction); // never a move from outside
        // The target is cleared by the drop, whether accepted or refused, so no bar stays behind.
        QVERIFY(!area->dropTarget());
        test::finishBackgroundWork();
        // The slides' letters in timeline order, then the names of the unused photos, so one
        // string shows both the order and what became of the library.
        QString order = QString::fromStdString(test::order(grid.model()));
        for (const auto& photo : area->unused())
            order += photo.name();
        QTEST(order, "order");
    }

    void dropBarFollowsTheDrag() {
        Grid grid;
        const auto ids = grid.fixture.addPhotos("ABC");
        grid.makePanel();
        grid.show();
        GridArea* area = grid.panel->area();
        QMimeData data;
        data.setText(slideDragText(ids[0]));
        // The target is set on entering, follows the move to another card, and goes when the drag
        // leaves without a drop.
        QDragEnterEvent enter(grid.centreOf(2), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &enter);
        QCOMPARE(area->dropTarget(), std::optional(ids[2]));
        QDragMoveEvent move(grid.centreOf(1), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &move);
        QCOMPARE(area->dropTarget(), std::optional(ids[1]));
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(area, &leave);
        QVERIFY(!area->dropTarget());
    }

    void screenReader() {
        Grid grid;
        grid.openFolderWithThreeSlides();
        grid.model().setSlideDuration(5.0);
        // Comes after the common length of 5 seconds is set, so that slide 3 alone differs and the
        // values read out can be told apart.
        grid.model().update(grid.model().items()[2].id, [](SlideItem& item) { item.duration = 4.0; });
        grid.makePanel();
        grid.show();
        grid.model().setWorkspace(Workspace::grid);
        auto& model = grid.model();
        model.select(model.items()[0].id, false, false, false);
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid.panel->area());
        QVERIFY(list);
        QCOMPARE(list->childCount(), 5);
        // Children are numbered from 0 like the cards, so child 1 is slide 2.
        QAccessibleInterface* slide = list->child(1);
        QCOMPARE(slide->text(QAccessible::Name), QStringLiteral("Slide 2, IMG_0042"));
        QCOMPARE(slide->text(QAccessible::Value), QStringLiteral("5.0 giây"));
        QCOMPARE(list->child(2)->text(QAccessible::Value), QStringLiteral("4.0 giây"));
        QCOMPARE(slide->role(), QAccessible::Button);
        QVERIFY(!slide->state().selected);
        QVERIFY(list->child(0)->state().selected);
        auto* actions = slide->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(),
                 (QStringList{QAccessibleActionInterface::pressAction(), QStringLiteral("Mở ở màn chính")}));
        model.setInspectorTab(InspectorTab::project);
        // Pressing has to do what a plain click does: select only this slide, show its page and
        // move the playhead, all without leaving the grid. The second action is the counterpart of
        // the double click.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(slide->state().selected);
        QCOMPARE(model.selectedIDs(), std::set<Uuid>{model.items()[1].id});
        QCOMPARE(model.inspectorTab(), InspectorTab::slide);
        QCOMPARE(model.currentSlide(), std::optional(1));
        QCOMPARE(model.workspace(), Workspace::grid);
        actions->doAction(QStringLiteral("Mở ở màn chính"));
        QCOMPARE(model.workspace(), Workspace::edit);

        QAccessibleInterface* unused = list->child(3);
        QCOMPARE(unused->text(QAccessible::Name), QStringLiteral("IMG_0043"));
        QCOMPARE(unused->text(QAccessible::Value), QStringLiteral("chưa dùng"));
        QCOMPARE(unused->actionInterface()->actionNames(), QStringList{QStringLiteral("Thêm vào timeline")});
        // The photo moves from the unused section to the end of the timeline. Position 3 then
        // belongs to slide 4, so the child is asked for again and the old pointer is not used any
        // more.
        unused->actionInterface()->doAction(QStringLiteral("Thêm vào timeline"));
        QCOMPARE(fileName(model.items().back().info.url), QStringLiteral("IMG_0043.jpg"));
        // Now a slide card in that place; the old unused child is gone.
        QCOMPARE(list->child(3)->text(QAccessible::Name), QStringLiteral("Slide 4, IMG_0043"));
        QCOMPARE(list->childCount(), 5);
    }

    // The painted states: the selection ring, the hover ring, the bar of the slide under
    // the playhead, the drop bar in the gap, the faded unused photo and its hover.
    void cardLooks() {
        Grid grid;
        // Photos without files: every picture is the placeholder.
        const auto ids = grid.fixture.addPhotos("ABC");
        // The cards are made by hand from the model's slides, so the area can be tested without a
        // panel around it to fill and resize it.
        std::vector<GridSlide> slides;
        for (int i = 0; i < 3; ++i)
            slides.push_back(GridSlide{i, ids[i], grid.model().items()[i].info.url, 5.0});
        // The area alone, three 200-wide columns from x = 24: whole pixels on the first row.
        GridArea standalone(grid.model(), grid.cache);
        GridArea* area = &standalone;
        area->setThumbSize(200);
        area->setCards(std::move(slides), {GridUnused{test::photo("U.jpg")}});
        // 680 is two paddings of 24, three cards of 200 and two gaps of 16, so card edges fall on
        // whole pixels and a single pixel can be checked.
        area->resize(680, area->heightForWidth(680));
        area->show();
        QVERIFY(QTest::qWaitForWindowExposed(area));
        QCOMPARE(area->cardRect(0).left(), 24.0);
        QCOMPARE(area->cardRect(2).right(), 680.0 - 24);
        const auto centreOf = [&](int card) { return area->cardRect(card).center().toPoint(); };
        // Sends a move without a button held, which the area takes as hovering and not as the
        // start of a drag.
        const auto hover = [&](QPointF at) {
            QMouseEvent move(QEvent::MouseMove, at, area->mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
            QCoreApplication::sendEvent(area, &move);
        };
        auto& model = grid.model();
        model.select(ids[1], true, false, false); // selected and under the playhead
        QCOMPARE(model.currentSlide(), std::optional(1));
        QMimeData data;
        data.setText(slideDragText(ids[0]));
        // No drop or leave follows until the end, so the bar before card 2 stays while the colours
        // are read. One picture thus holds card 0 hovered, card 1 selected and current, and card 2
        // as the drop target.
        QDragEnterEvent enter(centreOf(2), Qt::MoveAction | Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &enter);
        QCOMPARE(area->dropTarget(), std::optional(ids[2]));
        hover(centreOf(0));

        // The pixel that holds the point.
        const auto colourAt = [&](QPointF at) {
            // Takes a new picture on each call, so the colour fits the area's state at that
            // moment. Rounding down finds the pixel that covers the point, at one image pixel per
            // unit.
            return area->grab().toImage().pixelColor(int(std::floor(at.x())), int(std::floor(at.y())));
        };
        const auto leftEdge = [&](int card) {
            const QRectF box = area->cardRect(card);
            // Half a pixel inside the edge is the middle of the outermost column, and 40 down
            // keeps clear of the top corner.
            return QPointF(box.left() + 0.5, box.top() + 40);
        };
        const QRectF middle = area->cardRect(1);
        // The picture is 16:9, so a card 200 wide has one 112.5 high. The bar of the current slide
        // lies just above that lower edge.
        const double pictureBottom = middle.top() + middle.width() * 9 / 16;
        QCOMPARE(colourAt(leftEdge(1)), Theme::accent);                                // selected
        QCOMPARE(colourAt(leftEdge(0)), Theme::outline);                               // hover
        QCOMPARE(colourAt(leftEdge(2)), Theme::control);                               // neither
        QCOMPARE(colourAt({middle.center().x(), pictureBottom - 2.5}), Theme::accent); // current
        QCOMPARE(colourAt({area->cardRect(0).center().x(), pictureBottom - 2.5}), Theme::control);
        // The gap before a card is 16 wide, so 7.5 left of the card is about its middle, where the
        // drop bar is drawn. Card 1 is not the target and shows the plain background there.
        QCOMPARE(colourAt({area->cardRect(2).left() - 7.5, area->cardRect(2).center().y()}), Theme::accent);
        QCOMPARE(colourAt({area->cardRect(1).left() - 7.5, area->cardRect(1).center().y()}), Theme::well);

        const QPointF unusedPicture = area->cardRect(3).topLeft() + QPointF(100, 40);
        // Has to be read before the pointer moves onto the photo; from then on the brighter state
        // is painted.
        const QColor faded = colourAt(unusedPicture);
        hover(unusedPicture);
        const QColor brighter = colourAt(unusedPicture);
        // The colour expected when the placeholder is painted over the background at a given
        // opacity: 0 gives the background, 1 the full placeholder colour, and values between mix
        // each channel in proportion.
        const auto blend = [](double opacity) {
            return QColor::fromRgbF(
                Theme::well.redF() + (Theme::control.redF() - Theme::well.redF()) * opacity,
                Theme::well.greenF() + (Theme::control.greenF() - Theme::well.greenF()) * opacity,
                Theme::well.blueF() + (Theme::control.blueF() - Theme::well.blueF()) * opacity);
        };
        for (const auto& [shown, opacity] : {std::pair{faded, 0.45}, std::pair{brighter, 0.8}}) {
            const QColor expected = blend(opacity);
            // Two steps of 255 are allowed for rounding during painting; the two opacities lie
            // much further apart than that on the scale from 0 to 1.
            QVERIFY2(std::abs(shown.red() - expected.red()) <= 2 &&
                         std::abs(shown.blue() - expected.blue()) <= 2,
                     qPrintable(shown.name() + QStringLiteral(" against ") + expected.name()));
        }
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(area, &leave);
        QCOMPARE(colourAt({area->cardRect(2).left() - 7.5, area->cardRect(2).center().y()}), Theme::well);
    }

    void tooltips() {
        Grid grid;
        grid.openFolderWithThreeSlides();
        grid.makePanel();
        grid.show();
        GridArea* area = grid.panel->area();
        // Hides the tip before it, sends the help event that resting the pointer would cause, and
        // returns an empty string when no tip appears.
        const auto tipAt = [&](QPoint at) {
            QToolTip::hideText();
            QHelpEvent help(QEvent::ToolTip, at, area->mapToGlobal(at));
            QCoreApplication::sendEvent(area, &help);
            return QToolTip::isVisible() ? QToolTip::text() : QString();
        };
        QCOMPARE(tipAt(grid.centreOf(0)), QStringLiteral("Nhấp đúp: mở ở màn chính"));
        QCOMPARE(tipAt(grid.centreOf(3)), QStringLiteral("Nhấp đúp: thêm vào timeline"));
        // The free area has none.
        QHelpEvent free(QEvent::ToolTip, QPoint(5, 5), area->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(area, &free);
        // The point lies in the padding of 24 around the cards. Leaving the event unaccepted tells
        // Qt that this widget has no tip there.
        QVERIFY(!free.isAccepted());
        QCOMPARE(grid.panel->reshuffleButton()->toolTip(),
                 QStringLiteral("Xáo lại chuyển cảnh và chuyển động"));
        QToolTip::hideText();
    }

    void onlyCardsInViewHoldThumbnails() {
        Grid grid;
        grid.openFolderOfSlides(60);
        grid.makePanel({900, 500});
        grid.show();
        const int held = grid.panel->area()->slotCount();
        // Far fewer than the 60 cards may hold a thumbnail, but more than none, or the checks
        // below would prove nothing.
        QVERIFY2(held > 0 && held < 20, qPrintable(QString::number(held)));
        grid.cache.waitForDecodes();
        // At most one decode per card in view, so a long timeline does not have all its photos
        // read at once.
        QVERIFY(grid.cache.figures().decodesStarted <= held);
        QCoreApplication::processEvents();
        // Finished pictures reach the cards through the event loop, so the count is polled and not
        // read once.
        QTRY_COMPARE(grid.panel->area()->shownCount(), held);
        QVERIFY(!grid.cache.peek(grid.model().items()[0].info.url, 640).isNull());
    }
};

// Creates a full QApplication, which widgets, tooltips and accessibility need.
QTEST_MAIN(GridPanelTest)
#include "GridPanelTest.moc"
