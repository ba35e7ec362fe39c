// SPDX-License-Identifier: GPL-3.0-or-later
// The photo browser on a real model over generated photos: what the filter, the
// search and the chips show, where a double-click puts a photo, what a drop opens,
// the context menu's file manager, the cells as a person and a screen reader meet
// them, and the column rule of the grid.
#include <QAccessible>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "app/kit/ElidedLabel.h"
#include "app/kit/FilterChip.h"
#include "app/kit/IconButton.h"
#include "app/kit/PanelHeader.h"
#include "app/kit/SearchField.h"
#include "app/kit/Settings.h"
#include "app/ui/AdaptiveColumns.h"
#include "app/ui/BrowserCell.h"
#include "app/ui/BrowserGrid.h"
#include "app/ui/BrowserPanel.h"
#include "app/ui/FilterChips.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/ThumbnailCache.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;

namespace {

// "Đà Lạt.jpg" with its letters decomposed, as some cameras and file systems write it.
const QString decomposedName = QStringLiteral("Đà Lạt.jpg").normalized(QString::NormalizationForm_D);

// The order matters: openTen picks photos by index, and entry 5 has to be the decomposed name. The
// list must also stay below decomposedName, because globals of one source file are initialized in
// the order they are defined and this one copies that string.
const QStringList photoNames{QStringLiteral("a1.jpg"),    QStringLiteral("a2.jpg"),
                             QStringLiteral("b.png.jpg"), QStringLiteral("holiday.photo.jpg"),
                             QStringLiteral("IMG_3.JPG"), decomposedName,
                             QStringLiteral("c.jpg"),     QStringLiteral("d.jpg"),
                             QStringLiteral("e.jpg"),     QStringLiteral("f.jpg")};

// File names come back percent-decoded but not normalized, so a decomposed name still differs from
// its composed spelling when lists are compared.
QStringList names(const std::vector<slideengine::ImageInfo>& photos) {
    QStringList list;
    for (const auto& photo : photos)
        list << QUrl(QString::fromStdString(photo.url)).fileName();
    return list;
}

// A test that needs a panel makes its own Browser, so the filter, selection and timeline it
// changes do not reach the next test. The panel is built but not shown; tests that use the mouse
// or check visibility show it themselves.
class Browser {
  public:
    Browser() : settings(dir.filePath(QStringLiteral("settings.ini"))), cache({}, 2) {
        panel = std::make_unique<BrowserPanel>(fixture.model(), settings, cache);
        panel->resize(310, 700);
    }
    // Opens a folder of the ten photos and puts photos 0, 3 and 5 on the timeline,
    // photo 3 three times.
    void openTen() {
        for (const QString& name : photoNames)
            test::writeJpeg(std::filesystem::path(dir.filePath(name).toStdString()), 64, 48);
        // The settings file shares the folder with the photos, so it is removed before the browser
        // opens that folder.
        QFile::remove(dir.filePath(QStringLiteral("settings.ini")));
        fixture.model().openBrowser(test::urlOf(std::filesystem::path(dir.path().toStdString())), false);
        // The list of images is read only after background work has ended.
        test::finishBackgroundWork();
        const auto& images = fixture.model().browserImages();
        QCOMPARE(images.size(), std::size_t{10});
        // Five slides from three different photos. This is where the tests get their numbers: 3
        // used, 7 unused, and five timeline items before anything is added.
        for (const QString& name :
             {photoNames[0], photoNames[3], photoNames[3], photoNames[3], photoNames[5]})
            fixture.model().insert(std::vector{imageNamed(name)});
    }
    slideengine::ImageInfo imageNamed(const QString& name) {
        for (const auto& image : fixture.model().browserImages())
            if (QUrl(QString::fromStdString(image.url)).fileName() == name) return image;
        // An unknown name gives a default record, not a test failure.
        return {};
    }
    // The index counts the photos the grid shows now, so it changes with the filter and the
    // search. Look it up again after changing either; a photo that is filtered out gives -1.
    int gridIndex(const QString& name) const {
        const auto& photos = panel->grid()->photos();
        for (int i = 0; i < static_cast<int>(photos.size()); ++i)
            if (QUrl(QString::fromStdString(photos[i].url)).fileName() == name) return i;
        return -1;
    }

    // The order of these members matters. The settings are built from a path in dir, and the panel
    // is handed the model, the settings and the cache. Destruction runs in reverse, so the panel
    // goes before everything it was given, and the temporary folder is deleted last.
    QTemporaryDir dir;
    test::ModelFixture fixture;
    Settings settings;
    ThumbnailCache cache;
    std::unique_ptr<BrowserPanel> panel;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills a table first,
// and the slot without that ending then runs once for each row.
class BrowserPanelTest final : public QObject {
    Q_OBJECT

  private slots:
    void filterSearchAndCounts_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("shown");
        // Written alphabetically for reading. The test puts the names into the folder's order
        // before comparing, so only membership counts in this column.
        const QStringList all{"a1.jpg", "a2.jpg", "b.png.jpg",         "c.jpg",     "d.jpg",
                              "e.jpg",  "f.jpg",  "holiday.photo.jpg", "IMG_3.JPG", decomposedName};
        QTest::newRow("all") << "all"
                             << "" << all;
        QTest::newRow("used") << "used"
                              << "" << QStringList{"a1.jpg", "holiday.photo.jpg", decomposedName};
        QTest::newRow("unused") << "unused"
                                << "" << QStringList{"a2.jpg", "b.png.jpg", "c.jpg",    "d.jpg",
                                                     "e.jpg",  "f.jpg",     "IMG_3.JPG"};
        // Every name contains "jpg" once case is ignored, IMG_3.JPG included, so the search must
        // cover the extension and disregard case.
        QTest::newRow("upper case finds .jpg") << "all"
                                               << "JPG" << all;
        QTest::newRow("extension is part of the name") << "all"
                                                       << ".png" << QStringList{"b.png.jpg"};
        QTest::newRow("lower case finds IMG") << "all"
                                              << "img_" << QStringList{"IMG_3.JPG"};
        // In the query "à" is one character; in the stored name it is an "a" followed by a
        // combining accent. They match only if both sides are brought to the same form before
        // comparing.
        QTest::newRow("composed query, decomposed name")
            << "all" << QStringLiteral("đà l") << QStringList{decomposedName};
        // The reverse case, with the letters of the query taken apart, and in upper case as well,
        // so normalizing and case folding have to work together.
        QTest::newRow("decomposed query")
            << "used" << QStringLiteral("LẠT").normalized(QString::NormalizationForm_D)
            << QStringList{decomposedName};
        // A single space is a real query, and one name of the ten contains a space. Trimming the
        // query would show all ten.
        QTest::newRow("not trimmed") << "all"
                                     << " " << QStringList{decomposedName};
        // After composing, "à" and "ạ" are letters of their own, not "a".
        QTest::newRow("search within used") << "used"
                                            << "a" << QStringList{"a1.jpg", "holiday.photo.jpg"};
        // The holiday photo is on the timeline, so it matches the search but not the filter. Both
        // must hold for a photo to show.
        QTest::newRow("nothing matches") << "unused"
                                         << "holiday" << QStringList{};
    }
    void filterSearchAndCounts() {
        QFETCH(QString, filter);
        QFETCH(QString, query);
        Browser browser;
        browser.openTen();
        // The filter column holds raw values, so each row must use one that
        // browserFilterFromRawValue knows; the result is dereferenced at once.
        browser.panel->setFilter(*browserFilterFromRawValue(filter.toStdString()));
        browser.panel->setQuery(query);
        // The grid keeps the folder's order.
        QFETCH(QStringList, shown);
        // Walks the folder's own list and keeps the names of the row, which gives the expected
        // photos in the order the grid should have.
        QStringList expected;
        for (const QString& name : names(browser.fixture.model().browserImages()))
            if (shown.contains(name)) expected << name;
        // Catches a mistake in the table: a name that is not in the folder would be dropped by the
        // loop above, and the comparison of the grid could then pass with too short a list.
        QCOMPARE(expected.size(), shown.size());
        QCOMPARE(names(browser.panel->grid()->photos()), expected);
        // Counts follow the folder, not the filter or the search.
        QCOMPARE(browser.panel->chips()->chip(BrowserFilter::all)->title(), QStringLiteral("Tất cả 10"));
        QCOMPARE(browser.panel->chips()->chip(BrowserFilter::unused)->title(), QStringLiteral("Chưa dùng 7"));
        QCOMPARE(browser.panel->chips()->chip(BrowserFilter::used)->title(), QStringLiteral("Đã dùng 3"));
        QCOMPARE(browser.panel->footerText()->text(), QStringLiteral("3/10 đã dùng"));
        QVERIFY(browser.panel->addButton()->isEnabled());
        // Holds for the row without matches too: an empty result must not take away the controls
        // that caused it.
        QVERIFY(!browser.panel->filterBar()->isHidden());
    }

    void chipTitles_data() {
        QTest::addColumn<std::optional<int>>("total");
        QTest::addColumn<std::optional<int>>("used");
        QTest::addColumn<QStringList>("titles");
        // The unused count is derived: 12 - 7 = 5.
        QTest::newRow("both") << std::optional(12) << std::optional(7)
                              << QStringList{"Tất cả 12", "Chưa dùng 5", "Đã dùng 7"};
        // Without a used count the unused one cannot be worked out either, so both titles go
        // without a number.
        QTest::newRow("total only") << std::optional(12) << std::optional<int>()
                                    << QStringList{"Tất cả 12", "Chưa dùng", "Đã dùng"};
        QTest::newRow("none") << std::optional<int>() << std::optional<int>()
                              << QStringList{"Tất cả", "Chưa dùng", "Đã dùng"};
        // A count of 0 is known and gets written, unlike a missing one. Large numbers carry no
        // thousands separator.
        QTest::newRow("no grouping") << std::optional(12345) << std::optional(0)
                                     << QStringList{"Tất cả 12345", "Chưa dùng 12345", "Đã dùng 0"};
    }
    void chipTitles() {
        QFETCH(std::optional<int>, total);
        QFETCH(std::optional<int>, used);
        QStringList titles;
        // The expected lists rely on the order of allBrowserFilters: all, unused, used.
        for (BrowserFilter filter : allBrowserFilters)
            titles << FilterChips::title(filter, total, used);
        QTEST(titles, "titles");
    }

    void everyPhotoUsedDisablesAdd() {
        Browser browser;
        browser.openTen();
        browser.fixture.model().addAllFromBrowser();
        QCOMPARE(browser.panel->footerText()->text(), QStringLiteral("10/10 đã dùng"));
        QVERIFY(!browser.panel->addButton()->isEnabled());
        // With every photo used, the unused filter leaves the grid empty while the folder is still
        // open. The filter bar has to stay so that another filter can be chosen, unlike the case
        // without a folder below.
        browser.panel->setFilter(BrowserFilter::unused);
        QVERIFY(browser.panel->grid()->photos().empty());
        QVERIFY(!browser.panel->filterBar()->isHidden());
    }

    void noFolderShowsTheEmptyState() {
        Browser browser;
        // A child widget counts as visible only while its window is shown, so the panel is shown
        // before isVisible is asked. isHidden reads the widget's own state, which is why other
        // tests can use it on a panel that was never shown.
        browser.panel->show();
        QCOMPARE(browser.panel->header()->subtitle()->text(), QString());
        QVERIFY(browser.panel->filterBar()->isHidden());
        QVERIFY(browser.panel->emptyState()->isVisible());
        QCOMPARE(browser.panel->footerText()->text(), QStringLiteral("Chưa có ảnh"));
        QVERIFY(!browser.panel->addButton()->isEnabled());
    }

    // Double-click adds after the selected slide, else at the end; the menu's item
    // always appends.
    void addPositions_data() {
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<int>("landsAt");
        // Positions count from 0: the slide at index 1 is selected, so the new one lands at 2.
        // With five slides on the timeline, 5 means the end.
        QTest::newRow("slide 2 of 5 selected") << 1 << false << 2;
        QTest::newRow("nothing selected") << -1 << false << 5;
        QTest::newRow("menu with a selection") << 1 << true << 5;
    }
    void addPositions() {
        QFETCH(int, selected);
        QFETCH(bool, fromMenu);
        Browser browser;
        browser.openTen();
        auto& model = browser.fixture.model();
        if (selected >= 0)
            model.select(model.items()[selected].id, false, false, false);
        else
            model.setSelectedID(std::nullopt);
        // Clears the set as well as the single id, so the row does not depend on what the inserts
        // in openTen left selected.
        if (selected < 0) model.setSelectedIDs({});
        const int index = browser.gridIndex(QStringLiteral("c.jpg"));
        // The menu row emits the grid's signal itself, so it needs neither an open menu nor a
        // window. The double-click row sends real mouse events and has to wait for the window,
        // because the cell's position is read from the laid-out grid.
        if (fromMenu)
            emit browser.panel->grid()->appendRequested(index);
        else {
            browser.panel->show();
            QVERIFY(QTest::qWaitForWindowExposed(browser.panel.get()));
            QTest::mouseDClick(browser.panel->grid(), Qt::LeftButton, {},
                               browser.panel->grid()->cellRect(index).center().toPoint());
        }
        QCOMPARE(model.items().size(), std::size_t{6});
        QFETCH(int, landsAt);
        // openTen does not put c.jpg on the timeline, so finding it at this index shows where the
        // new slide went.
        QCOMPARE(QUrl(QString::fromStdString(model.items()[landsAt].info.url)).fileName(),
                 QStringLiteral("c.jpg"));
    }

    void clickHighlightsAndShowingAgainStartsOver() {
        Browser browser;
        browser.openTen();
        browser.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(browser.panel.get()));
        const int index = browser.gridIndex(QStringLiteral("d.jpg"));
        QTest::mouseClick(browser.panel->grid(), Qt::LeftButton, {},
                          browser.panel->grid()->cellRect(index).center().toPoint());
        QVERIFY(browser.panel->selected());
        browser.panel->setFilter(BrowserFilter::unused);
        browser.panel->setQuery(QStringLiteral("d"));
        // The size is changed through the settings, not on the panel. It is expected to outlast
        // hiding and showing, while the selection, the filter and the query start over.
        browser.settings.setValue(SettingKey::browserThumbSize, 150.0);
        browser.panel->hide();
        browser.panel->show();
        QVERIFY(!browser.panel->selected());
        QCOMPARE(browser.panel->filter(), BrowserFilter::all);
        QCOMPARE(browser.panel->query(), QString());
        // The search field holds its own text, so it is checked apart from the panel's query;
        // otherwise the field could show a search that is no longer applied.
        QCOMPARE(browser.panel->search()->query(), QString());
        QCOMPARE(browser.panel->thumbSize(), 150.0);
        QCOMPARE(browser.panel->grid()->maxPixel(), 480);
    }

    void dropOpensAFolder_data() {
        QTest::addColumn<QStringList>("dropped"); // relative to the photo folder; "" is the folder itself
        QTest::addColumn<bool>("emptyTimeline");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("slidesAfter");
        // The folder "sub" holds x.jpg and y.jpg. Dropping one of them opens the whole folder, and
        // the empty timeline receives both photos, hence 2.
        QTest::newRow("a photo, empty timeline") << QStringList{"sub/x.jpg"} << true << true << 2;
        QTest::newRow("a folder, empty timeline") << QStringList{"sub"} << true << true << 2;
        // The timeline already has one slide, so the folder opens in the browser but adds nothing:
        // the count stays at 1.
        QTest::newRow("a photo, slides on the timeline") << QStringList{"sub/x.jpg"} << false << true << 1;
        // The second photo lies in another folder. Had it been used, the opened folder or the
        // count of 2 would differ.
        QTest::newRow("only the first is used")
            << QStringList{"sub/x.jpg", "other/z.jpg"} << true << true << 2;
        // gone.jpg is never written. The folder is taken from the path, so a file that has
        // vanished still leads to its neighbours.
        QTest::newRow("a missing file's folder") << QStringList{"sub/gone.jpg"} << true << true << 2;
        QTest::newRow("remote address") << QStringList{"http://example.com/sub/x.jpg"} << true << false << 0;
    }
    void dropOpensAFolder() {
        QFETCH(QStringList, dropped);
        QFETCH(bool, emptyTimeline);
        Browser browser;
        QDir(browser.dir.path()).mkpath(QStringLiteral("sub"));
        QDir(browser.dir.path()).mkpath(QStringLiteral("other"));
        for (const char* name : {"sub/x.jpg", "sub/y.jpg", "other/z.jpg"})
            test::writeJpeg(
                std::filesystem::path(browser.dir.filePath(QString::fromLatin1(name)).toStdString()), 32, 24);
        auto& model = browser.fixture.model();
        if (!emptyTimeline) model.insert(std::vector{test::photo("P.jpg")});
        QList<QUrl> urls;
        for (const QString& each : dropped)
            urls << (each.startsWith(QLatin1String("http"))
                         ? QUrl(each)
                         : QUrl::fromLocalFile(browser.dir.filePath(each)));
        // The drag events keep a pointer to this object and do not own it, so it must outlive both
        // of them.
        QMimeData data;
        data.setUrls(urls);
        browser.panel->show();
        QWidget* area = browser.panel->content();
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        // sendEvent delivers the event before it returns, so the highlight can be checked on the
        // next lines without a real drag or an event loop.
        QCoreApplication::sendEvent(area, &enter);
        QFETCH(bool, accepted);
        QCOMPARE(enter.isAccepted(), accepted);
        QCOMPARE(browser.panel->isTargeted(), accepted);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(area, &drop);
        QCOMPARE(drop.isAccepted(), accepted);
        // The drag offers both copying and moving. The panel must answer with copy, since the
        // source of a move may delete its files afterwards.
        if (accepted) QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // The highlight has to be gone after the drop whether or not it was accepted.
        QVERIFY(!browser.panel->isTargeted());
        test::finishBackgroundWork();
        QCOMPARE(model.browserFolder().has_value(), accepted);
        // The opened folder is "sub" in each accepted row, whether the folder itself, a photo in
        // it or a missing file was dropped.
        if (accepted)
            QCOMPARE(*model.browserFolder(), test::urlOf(std::filesystem::path(
                                                 browser.dir.filePath(QStringLiteral("sub")).toStdString())));
        QTEST(int(model.items().size()), "slidesAfter");
    }

    void showInFileManager() {
        Browser browser;
        browser.openTen();
        emit browser.panel->grid()->revealRequested(browser.gridIndex(QStringLiteral("holiday.photo.jpg")));
        QCOMPARE(browser.fixture.desktop.revealed,
                 QStringList{browser.dir.filePath(QStringLiteral("holiday.photo.jpg"))});
        // A remote address must not reach the file manager, so the list still has the one entry
        // from above.
        browser.fixture.model().revealInFileViewer("https://example.com/a.jpg");
        QCOMPARE(browser.fixture.desktop.revealed.size(), 1);
    }

    void cellTexts_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("uses");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("spoken");
        QTest::addColumn<QString>("badge");
        QTest::newRow("unused") << "file:///p/a.jpg" << 0 << "a"
                                << "chưa dùng"
                                << "";
        // A single use is not worth a badge; the rows with two and three uses show that it starts
        // at 2.
        QTest::newRow("once: strip, no badge") << "file:///p/a.jpg" << 1 << "a"
                                               << "đã dùng 1 lần"
                                               << "";
        QTest::newRow("three times") << "file:///p/a.jpg" << 3 << "a"
                                     << "đã dùng 3 lần"
                                     << "×3";
        // Only the text after the last dot is cut, so "holiday.photo.jpg" keeps its first dot.
        QTest::newRow("last extension only") << "file:///p/holiday.photo.jpg" << 2 << "holiday.photo"
                                             << "đã dùng 2 lần"
                                             << "×2";
        QTest::newRow("escaped name") << "file:///p/%C4%90%C3%A0%20L%E1%BA%A1t.heic" << 0 << "Đà Lạt"
                                      << "chưa dùng"
                                      << "";
        // Cutting the extension here would leave no name at all, so the whole file name is kept.
        QTest::newRow("hidden-style name") << "file:///p/.jpg" << 0 << ".jpg"
                                           << "chưa dùng"
                                           << "";
    }
    void cellTexts() {
        QFETCH(QString, url);
        QFETCH(int, uses);
        QTEST(BrowserCell::name(url.toStdString()), "name");
        QTEST(BrowserCell::usesText(uses), "spoken");
        QTEST(BrowserCell::badgeText(uses), "badge");
    }

    // Each cell is a child of the grid in the accessibility tree.
    void screenReaderReadsEachCell() {
        Browser browser;
        browser.openTen();
        browser.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(browser.panel.get()));
        BrowserGrid* grid = browser.panel->grid();
        // This photo is on the timeline three times, which gives the spoken value below, and the
        // click makes it the selected cell.
        const int holiday = browser.gridIndex(QStringLiteral("holiday.photo.jpg"));
        QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(holiday).center().toPoint());
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(grid);
        QVERIFY(list);
        QCOMPARE(list->childCount(), 10);
        QAccessibleInterface* cell = list->child(holiday);
        QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("holiday.photo"));
        QCOMPARE(cell->text(QAccessible::Value), QStringLiteral("đã dùng 3 lần"));
        QCOMPARE(cell->role(), QAccessible::Graphic);
        QVERIFY(cell->state().selected);
        // indexOfChild must undo child, because a screen reader uses both to find its way between
        // the grid and a cell.
        QCOMPARE(list->indexOfChild(cell), holiday);
        QAccessibleInterface* other = list->child(browser.gridIndex(QStringLiteral("c.jpg")));
        QCOMPARE(other->text(QAccessible::Value), QStringLiteral("chưa dùng"));
        QVERIFY(!other->state().selected);
        auto* actions = other->actionInterface();
        QVERIFY(actions);
        QCOMPARE(actions->actionNames(), (QStringList{QAccessibleActionInterface::pressAction(),
                                                      QStringLiteral("Thêm vào timeline")}));
        // The accessible action must have the same effect as adding with the mouse or the menu:
        // c.jpg becomes the last slide.
        actions->doAction(QStringLiteral("Thêm vào timeline"));
        QCOMPARE(QUrl(QString::fromStdString(browser.fixture.model().items().back().info.url)).fileName(),
                 QStringLiteral("c.jpg"));
        // Pressing moves the selection. Both cells are the interfaces fetched earlier, so they
        // have to report the current state and not the one from when they were made.
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(other->state().selected);
        QVERIFY(!cell->state().selected);
        // A filter that leaves fewer cells makes the extra children invalid, not dangling.
        QAccessibleInterface* last = list->child(9);
        browser.panel->setFilter(BrowserFilter::used);
        QCOMPARE(list->childCount(), 4); // c.jpg was added above
        QVERIFY(!last->isValid());
    }

    void onlyCellsInViewHoldThumbnails() {
        Browser browser;
        // Sixty photos are far more than a panel 400 high can show, so a grid that kept a slot for
        // each one would exceed the limit of 30 below.
        for (int i = 0; i < 60; ++i)
            test::writeJpeg(
                std::filesystem::path(browser.dir.filePath(QStringLiteral("p%1.jpg").arg(i)).toStdString()),
                32, 24);
        browser.fixture.model().openBrowser(
            test::urlOf(std::filesystem::path(browser.dir.path().toStdString())), false);
        test::finishBackgroundWork();
        browser.panel->resize(310, 400);
        browser.panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(browser.panel.get()));
        // Lets pending layout and paint events run, so the slots in use match the final size of
        // the panel.
        QCoreApplication::processEvents();
        const int held = browser.panel->grid()->slotCount();
        QVERIFY2(held > 0 && held < 30, qPrintable(QString::number(held)));
        // The figures are compared after the decodes have finished. Even then no more may have
        // been started than there are slots, so photos out of view cost no decoding.
        browser.cache.waitForDecodes();
        QVERIFY(browser.cache.figures().decodesStarted <= held);
    }

    void adaptiveColumns_data() {
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("least");
        QTest::addColumn<double>("greatest");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("width");
        // spacing 8 throughout
        QTest::newRow("exact fit of two") << 200.0 << 96.0 << 192.0 << 2 << 96.0;
        QTest::newRow("one short of two") << 199.0 << 96.0 << 192.0 << 1 << 192.0;
        // Three cells would need 3 * 96 + 2 * 8 = 304, so there are two, and they share the rest:
        // (286 - 8) / 2 = 139.
        QTest::newRow("wider cells up to twice") << 286.0 << 96.0 << 192.0 << 2 << 139.0;
        // There is at least one column, even if it becomes narrower than the least width. With no
        // width or a negative one it is 0 wide, not negative.
        QTest::newRow("narrower than one cell") << 50.0 << 96.0 << 192.0 << 1 << 50.0;
        QTest::newRow("no width yet") << 0.0 << 96.0 << 192.0 << 1 << 0.0;
        QTest::newRow("negative width") << -30.0 << 96.0 << 192.0 << 1 << 0.0;
        // Sharing the space would give (300 - 8) / 2 = 146, so the limit of 120 applies and the
        // remainder stays free.
        QTest::newRow("capped at the greatest") << 300.0 << 100.0 << 120.0 << 2 << 120.0;
        // Six cells and five gaps fill the width exactly: 6 * 160 + 5 * 8 = 1000.
        QTest::newRow("many columns") << 1000.0 << 160.0 << 240.0 << 6 << 160.0;
    }
    void adaptiveColumns() {
        QFETCH(double, available);
        QFETCH(double, least);
        QFETCH(double, greatest);
        const AdaptiveColumns columns = AdaptiveColumns::fit(available, least, greatest, 8);
        QTEST(columns.count, "count");
        QFETCH(double, width);
        // The width comes from a division, so it is compared with a small tolerance; the message
        // prints the actual value when the check fails.
        QVERIFY2(std::abs(columns.width - width) < 1e-9, qPrintable(QString::number(columns.width)));
    }
};

// The test class is declared in this source file, so the code that moc generates for it has to be
// included here, after the class.
QTEST_MAIN(BrowserPanelTest)
#include "BrowserPanelTest.moc"
