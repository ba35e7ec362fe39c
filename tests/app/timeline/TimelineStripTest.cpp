// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline strip on a real model over generated photos: which tiles show, the
// row's geometry at each card width, the thumbnail sizes cards ask for, clicks with
// their modifiers, tile clicks, drag-start selection, drops on cards, the end zone and
// the soundtrack bar, scrolling by itself, repaints that touch only the cards
// concerned, the header's and the context menus' commands as one undo step each, the
// soundtrack pill, and what a screen reader meets.
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "app/kit/IconButton.h"
#include "app/kit/Painting.h"
#include "app/kit/Theme.h"
#include "app/model/TimeFormat.h"
#include "app/ui/DropHandling.h"
#include "app/ui/ThumbSizeSlider.h"
#include "app/ui/ThumbnailCache.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/TimelineStrip.h"
#include "app/ui/TransitionPicker.h"
#include "engine/model/Timeline.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ImportFixture.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using slideengine::TransitionKind;
using slideengine::Uuid;

namespace {

// A timeline panel on a real model whose photos are small JPEG files written here;
// the thumbnail cache records every size it decodes, and its decodes can be held
// back, so that a test knows no result has arrived yet.
class Strip {
  public:
    // The decode function given to the cache waits while a hold is set, notes the size under the
    // mutex and unlocks before it loads, so a slow load does not block holdDecodes(). It captures
    // this, so the mutex, the condition variable and the list are declared ahead of the cache. The
    // panel is shown at a known width because the scrolling tests need a row wider than the view.
    explicit Strip(int width = 1480)
        : cache(
              [this](const std::string& url, int size) {
                  std::unique_lock lock(mutex);
                  released.wait(lock, [this] { return !decodesHeld; });
                  decodedSizes.push_back(size);
                  lock.unlock();
                  return ThumbnailCache::fromLoader(url, size);
              },
              1) {
        panel = std::make_unique<TimelinePanel>(model(), cache);
        panel->resize(width, 320);
        panel->show();
    }
    // The panel goes first, so that no card asks for another thumbnail. The hold must be lifted
    // before the wait: a decode still blocked on it would never finish, and waitForDecodes() would
    // hang. Once the wait is over, the members that the decodes use can be destroyed.
    ~Strip() {
        panel.reset();
        holdDecodes(false);
        cache.waitForDecodes();
    }

    void holdDecodes(bool held) {
        {
            // The flag changes under the mutex that the decoder waits with, so the change cannot
            // slip in between its test of the flag and its going to sleep, which would lose the
            // wake-up.
            std::lock_guard lock(mutex);
            decodesHeld = held;
        }
        released.notify_all();
    }

    AppModel& model() { return fixture.model(); }
    TimelineStrip& strip() { return *panel->strip(); }
    QWidget* viewport() { return strip().viewport(); }

    // One photo per name ("A", "IMG_0042"), appended to the timeline.
    std::vector<Uuid> add(const QStringList& names) {
        std::vector<SlideItem> items = model().items();
        std::vector<Uuid> ids;
        for (const QString& name : names) {
            const std::filesystem::path path = dir.filePath(name + QStringLiteral(".jpg")).toStdString();
            // A name used twice shares one file and one url but still gives two slides. The size
            // written here has to match the pixelSize below, because the model works from the
            // record.
            if (!std::filesystem::exists(path)) test::writeJpeg(path, 64, 48);
            slideengine::ImageInfo info;
            info.url = slideengine::fileUrlFromPath(path.string());
            info.pixelSize = slideengine::Size{64, 48};
            items.push_back(SlideItem::make(info));
            ids.push_back(items.back().id);
        }
        // The old items and the new ones go in together, so adding twenty slides is a single
        // change to the model.
        model().setItems(std::move(items));
        return ids;
    }
    std::vector<Uuid> addLetters(const QString& letters) {
        QStringList names;
        // Each letter becomes a file name, "B" giving B.jpg, and test::order() later reads the
        // timeline's order from those first letters.
        for (QChar letter : letters)
            names << QString(letter);
        return add(names);
    }

    // Cards are laid out in content coordinates, and mouse events need viewport ones. The point
    // depends on the scroll position at the time of the call, so it has to be asked for again
    // after a scroll.
    QPoint cardCentre(int index) { return strip().toViewport(strip().cards()[index].rect).center(); }
    // The index must name a card that has a tile, which rules out the last card.
    QPoint tileCentre(int index) { return strip().toViewport(*strip().cards()[index].tile).center(); }
    QPoint endZoneCentre() { return strip().toViewport(strip().endZoneRect()).center(); }
    QPoint barCentre() { return strip().toViewport(strip().soundtrackRect()).center(); }
    void click(int index, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(viewport(), Qt::LeftButton, modifiers, cardCentre(index));
    }
    std::set<Uuid> ids(std::initializer_list<int> indices) {
        std::set<Uuid> out;
        for (int i : indices)
            out.insert(model().items()[i].id);
        return out;
    }
    // Music the fake analyzer measures at once.
    void setMusic(double seconds, bool loop) {
        // No song.wav is written, as the fake analyzer answers for its url. The answers and the
        // loop option are in place before setMusic(), and finishBackgroundWork() then delivers the
        // measurements, so the duration and the peaks are known when this returns.
        const std::string url = test::urlOf(dir.filePath(QStringLiteral("song.wav")).toStdString());
        test::FakeMusicAnalyzer::Answers answers;
        answers.duration = seconds;
        std::vector<float> peaks(1200);
        // The peaks swing between 0.2 and 1.0 and do not reach zero, so the envelope has some
        // height along its whole length. envelopeInTheBar() counts the pixels it covers.
        for (std::size_t i = 0; i < peaks.size(); ++i)
            peaks[i] = static_cast<float>(0.2 + 0.8 * std::abs(std::sin(static_cast<double>(i) / 9)));
        answers.peaks = peaks;
        fixture.analyzer->setAnswers(url, answers);
        MusicOptions options = model().musicOptions();
        options.loop = loop;
        model().setMusicOptions(options);
        model().setMusic(url);
        test::finishBackgroundWork();
    }
    // Leaves the visible cards drawn with their thumbnails. The first repaint makes them ask, the
    // wait lets the decodes finish, the event round delivers the results, and the last repaint
    // draws them. No hold may be set, or the wait would not end. A failing QVERIFY returns from
    // this helper alone, so the test is marked as failed but its next line still runs.
    void paintNow() {
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
        viewport()->repaint();
        QCoreApplication::processEvents();
        // Thumbnails that arrive later repaint their cards; let them land first.
        cache.waitForDecodes();
        QCoreApplication::processEvents();
        viewport()->repaint();
    }

    QTemporaryDir dir;
    test::ImportFixture fixture;
    std::mutex mutex;
    std::condition_variable released;
    bool decodesHeld = false;       // guarded by mutex
    std::vector<int> decodedSizes; // guarded by mutex
    ThumbnailCache cache;
    std::unique_ptr<TimelinePanel> panel;
};

void sendDrag(QWidget* viewport, const QPoint& at, const QMimeData& data) {
    // An enter event is sent with no move after it, so the strip has to find its target from the
    // enter position. Copy and move are both offered, which leaves the choice of action to the
    // strip.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
}

bool dropOn(QWidget* viewport, const QPoint& at, const QMimeData& data) {
    sendDrag(viewport, at, data);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    // Read before events are processed, so it is the strip's own answer to the drop. Dropped files
    // may take a trip through the thread pool, so events run on both sides of the wait, and the
    // order the caller sees afterwards is the final one.
    const bool taken = drop.isAccepted();
    QCoreApplication::processEvents();
    test::finishBackgroundWork();
    QCoreApplication::processEvents();
    return taken;
}

// A left-button event as the platform delivers it.
void mouse(QWidget* widget, QEvent::Type type, const QPoint& at, Qt::KeyboardModifiers modifiers) {
    // Qt reports the buttons still down after the event, so a release of the left button has none,
    // while a press or a double click has the left one.
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

// The next menu that opens: its titles (" ✗" marks a disabled one) go to titles, then
// meanwhile runs (what else may happen while a menu is up), then the entry called
// choice is clicked, or the menu is closed when there is none or it is disabled.
void chooseInNextMenu(const QString& choice, QStringList* titles = nullptr,
                      std::function<void()> meanwhile = {}) {
    // The timer fires once an event loop runs, which is the menu's own while it is up. So this has
    // to be called before the click that opens the menu. The pointer behind titles is copied into
    // the timer's function and must stay valid until then. If no popup is open at that moment,
    // nothing is chosen and titles stays empty.
    QTimer::singleShot(0, [=] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            if (titles) *titles << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" ✗"));
            if (action->text() == choice && action->isEnabled()) chosen = action;
        }
        if (meanwhile) meanwhile();
        if (chosen)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(chosen).center());
        else
            menu->close();
    });
}

void rightClick(QWidget* viewport, const QPoint& at) {
    // The event goes straight to the viewport, with the global position worked out from the same
    // point, since a menu is placed in screen coordinates. Events queued by the chosen command are
    // processed before this returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &event);
    QCoreApplication::processEvents();
}

// Counts the paint events a widget receives.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint ? 1 : 0;
        // The event goes on to the widget, so counting does not change what is painted.
        return false;
    }
};

int tileCount(const TimelineStrip& strip) {
    int count = 0;
    for (const auto& card : strip.cards())
        count += card.tile ? 1 : 0;
    return count;
}

} // namespace

class TimelineStripTest : public QObject {
    Q_OBJECT

  private slots:
    // A tile stands between two slides, so five slides have 4 tiles and one slide has none. With a
    // transition length of 0, even the three gaps of ABCD stay without a tile.
    void tiles_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<double>("transitionSeconds");
        QTest::addColumn<int>("tiles");
        QTest::newRow("empty") << QString() << 1.0 << 0;
        QTest::newRow("one slide") << QStringLiteral("A") << 1.0 << 0;
        QTest::newRow("five slides, none after the last") << QStringLiteral("ABCDE") << 1.0 << 4;
        QTest::newRow("no transition built") << QStringLiteral("ABCD") << 0.0 << 0;
    }
    void tiles() {
        QFETCH(QString, letters);
        QFETCH(double, transitionSeconds);
        QFETCH(int, tiles);
        Strip s;
        s.addLetters(letters);
        s.model().setTransitionDuration(transitionSeconds);
        QCOMPARE(tileCount(s.strip()), tiles);
        QCOMPARE(static_cast<int>(s.strip().cards().size()), letters.size());
        // The empty row has no last card to ask.
        if (!s.strip().cards().empty()) QVERIFY(!s.strip().cards().back().tile);
        // Each tile shows what the built project gives its slide.
        const auto project = s.model().makeProject();
        for (std::size_t i = 0; i < s.strip().cards().size(); ++i)
            if (s.strip().cards()[i].tile) QCOMPARE(s.strip().cards()[i].spec, project.slides[i].transition);
    }

    void geometry_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("empty");
        for (double w : {96.0, 144.0, 240.0}) {
            QTest::addRow("%g with slides", w) << w << false;
            QTest::addRow("%g empty", w) << w << true;
        }
    }
    void geometry() {
        QFETCH(double, width);
        QFETCH(bool, empty);
        Strip s;
        if (!empty) s.addLetters(QStringLiteral("ABC"));
        s.model().setTimelineCardWidth(width);
        // The picture part of a card is 16:9 although the photos are 4:3. A width of 144 gives 81,
        // and with the 20 below it cards and tiles are 101 high.
        const double picture = width * 9 / 16;
        // Follows the row from left to right: a card must begin exactly where the card or tile
        // before it ended. For ABC at width 144 the last card ends 3 × 144 + 2 × 40 = 512 past the
        // padding.
        double lastRight = TimelineStrip::padding;
        for (const auto& card : s.strip().cards()) {
            QCOMPARE(card.rect.width(), width);
            QCOMPARE(card.rect.height(), picture + 20);
            QCOMPARE(card.rect.left(), lastRight);
            lastRight = card.rect.right();
            if (card.tile) {
                QCOMPARE(card.tile->width(), 40.0);
                QCOMPARE(card.tile->height(), picture + 20);
                lastRight = card.tile->right();
            }
        }
        const QRectF zone = s.strip().endZoneRect();
        QCOMPARE(zone.width(), empty ? 260.0 : 64.0);
        QCOMPARE(zone.height(), picture + 20);
        QCOMPARE(zone.left() - lastRight, empty ? 0.0 : 10.0);
        // The gap before the zone takes drops too.
        if (!empty) QVERIFY(s.strip().endZoneAt(s.strip().toViewport(zone).topLeft() + QPoint(-8, 10)));
        const QRectF bar = s.strip().soundtrackRect();
        QCOMPARE(bar.height(), 38.0);
        // The row's width, at least 260, and never cutting the hint shown without music.
        const double hint = Painting::textWidth(Theme::label(), TimelineStrip::noMusicHint);
        // With slides at width 144 the row measures 512 + 10 + 64 = 586, which beats 260, so only
        // a wider hint could make the bar longer. On an empty timeline the zone alone gives 260,
        // and the hint decides if its text and the 42 around it need more.
        QCOMPARE(bar.width(), std::max({260.0, zone.right() - TimelineStrip::padding, hint + 42}));
        s.setMusic(30, true);
        // Once there is music the hint is no longer shown, so it must stop widening the bar.
        QCOMPARE(s.strip().soundtrackRect().width(), std::max(260.0, zone.right() - TimelineStrip::padding));
        // bar was copied before the music was set, so this is its place without music: 8 below the
        // cards, or 109 below the padding at width 144.
        QCOMPARE(bar.top(), TimelineStrip::padding + picture + 20 + 8);
    }

    // The widths 110 and 111 stand on both sides of the switch: up to 110 a card asks for 240
    // pixels, from 111 on for 480. The outer widths show that nothing else changes towards the
    // ends.
    void thumbnailSizes_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("pixels");
        QTest::newRow("96") << 96.0 << 240;
        QTest::newRow("110") << 110.0 << 240;
        QTest::newRow("111") << 111.0 << 480;
        QTest::newRow("240") << 240.0 << 480;
    }
    void thumbnailSizes() {
        QFETCH(double, width);
        QFETCH(int, pixels);
        Strip s;
        // Set before the slides exist, so no card asks for the size of another width first. Three
        // cards must then give exactly three decodes, for example 480 three times.
        s.model().setTimelineCardWidth(width);
        s.addLetters(QStringLiteral("ABC"));
        s.paintNow();
        s.cache.waitForDecodes();
        // The decode function writes the list under this mutex.
        std::lock_guard lock(s.mutex);
        QCOMPARE(s.decodedSizes, std::vector<int>(3, pixels));
    }

    void clicks_data() {
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("primary");
        QTest::addColumn<bool>("seeks");
        // Card 1 is selected first by a plain click; then card 3 is clicked so.
        QTest::newRow("plain") << 0 << QList<int>{3} << 3 << true;
        QTest::newRow("ctrl adds") << int(Qt::ControlModifier) << QList<int>{1, 3} << 3 << false;
        // Shift keeps the primary on card 1, where the range began, while ctrl moves it to the
        // card just clicked. Neither moves the playhead, unlike a click that leaves a single card
        // selected.
        QTest::newRow("shift ranges") << int(Qt::ShiftModifier) << QList<int>{1, 2, 3} << 1 << false;
        QTest::newRow("alt is ignored") << int(Qt::AltModifier) << QList<int>{3} << 3 << true;
        QTest::newRow("meta is ignored") << int(Qt::MetaModifier) << QList<int>{3} << 3 << true;
    }
    void clicks() {
        QFETCH(int, modifiers);
        QFETCH(QList<int>, selected);
        QFETCH(int, primary);
        QFETCH(bool, seeks);
        Strip s;
        s.addLetters(QStringLiteral("ABCDE"));
        s.click(1);
        // Taken after the first click, which may itself move the playhead, so that the comparison
        // below sees the second click alone.
        const double before = s.model().currentTime();
        s.click(3, Qt::KeyboardModifiers(modifiers));
        std::set<Uuid> want;
        for (int i : selected)
            want.insert(s.model().items()[i].id);
        QCOMPARE(s.model().selectedIDs(), want);
        QCOMPARE(s.model().selectedID(), std::optional(s.model().items()[primary].id));
        QCOMPARE(s.model().currentTime() != before, seeks);
        QCOMPARE(s.model().inspectorTab(), InspectorTab::slide);
    }

    void doubleClickOnACardIsTwoClicks() {
        Strip s;
        s.addLetters(QStringLiteral("ABC"));
        s.click(0);
        QSignalSpy selections(&s.model(), &AppModel::selectedIDsChanged);
        // Ctrl toggles: the first click adds card 2, the second (a double-click event) takes it out.
        const QPoint at = s.cardCentre(2);
        mouse(s.viewport(), QEvent::MouseButtonPress, at, Qt::ControlModifier);
        mouse(s.viewport(), QEvent::MouseButtonRelease, at, Qt::ControlModifier);
        QCOMPARE(s.model().selectedIDs(), s.ids({0, 2}));
        // The second press of a double click arrives as this event and not as another press. A
        // strip that handled presses alone would miss it and leave {0, 2} selected.
        mouse(s.viewport(), QEvent::MouseButtonDblClick, at, Qt::ControlModifier);
        mouse(s.viewport(), QEvent::MouseButtonRelease, at, Qt::ControlModifier);
        QCOMPARE(s.model().selectedIDs(), s.ids({0}));
        // The spy starts after the click on card 0, so the two signals are the step to {0, 2} and
        // the step back to {0}.
        QCOMPARE(selections.count(), 2);
    }

    void tileClicks_data() {
        QTest::addColumn<bool>("inGroup");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("alone") << false << false;
        QTest::newRow("in a group") << true << false;
        QTest::newRow("double click alone") << false << true;
        QTest::newRow("double click in a group") << true << true;
    }
    void tileClicks() {
        QFETCH(bool, inGroup);
        QFETCH(bool, doubleClick);
        Strip s;
        s.addLetters(QStringLiteral("ABCD"));
        s.click(0);
        // The range covers cards 0 to 2, so tile 1 belongs to a slide inside the group.
        if (inGroup) s.click(2, Qt::ShiftModifier);
        // Clicking cards brings up the slide tab, so the project tab is set here to make a switch
        // visible: a tile clicked alone must change the tab, and a tile inside a group must leave
        // it.
        s.model().setInspectorTab(InspectorTab::project);
        const auto group = s.model().selectedIDs();
        // Noted after the setup clicks, so that the check below counts the tile's previews alone.
        const int plays = s.fixture.player.playCount;
        const double time = s.model().currentTime();
        const QPoint at = s.tileCentre(1);
        mouse(s.viewport(), QEvent::MouseButtonPress, at, {});
        mouse(s.viewport(), QEvent::MouseButtonRelease, at, {});
        if (doubleClick) {
            mouse(s.viewport(), QEvent::MouseButtonDblClick, at, {});
            mouse(s.viewport(), QEvent::MouseButtonRelease, at, {});
        }
        QCOMPARE(s.model().selectedIDs(), inGroup ? group : s.ids({1}));
        QCOMPARE(s.model().inspectorTab(), inGroup ? InspectorTab::project : InspectorTab::slide);
        // One preview, also for a double click, which then opens the picker.
        QCOMPARE(s.fixture.player.playCount, plays + 1);
        // Any change will do here: the preview has to move the playhead away from where the card
        // click left it.
        QVERIFY(s.model().currentTime() != time);
        // A single click must leave the picker closed, so both outcomes are compared and not just
        // the opening.
        QCOMPARE(s.panel->picker() != nullptr, doubleClick);
        if (doubleClick) QVERIFY(s.panel->picker()->isVisible());
    }

    void dragStartSelection_data() {
        QTest::addColumn<bool>("fromGroup");
        QTest::newRow("an unselected card alone, no seek") << false;
        QTest::newRow("a card of the selection keeps it") << true;
    }
    void dragStartSelection() {
        QFETCH(bool, fromGroup);
        Strip s;
        s.addLetters(QStringLiteral("ABCD"));
        s.click(0);
        if (fromGroup) s.click(2, Qt::ShiftModifier);
        const auto before = s.model().selectedIDs();
        const double time = s.model().currentTime();
        // Card 1 lies inside the selected range 0 to 2. Card 3 is outside the selection, which is
        // card 0 alone in that row.
        const int dragged = fromGroup ? 1 : 3;
        // The drag's own loop ends at once offscreen; the selection is made before it.
        QTest::mousePress(s.viewport(), Qt::LeftButton, {}, s.cardCentre(dragged));
        // A move of 30 pixels is beyond Qt's default start distance of 10, so the press turns into
        // a drag and no longer counts as a click.
        QTest::mouseMove(s.viewport(), s.cardCentre(dragged) + QPoint(30, 0));
        QTest::mouseRelease(s.viewport(), Qt::LeftButton, {}, s.cardCentre(dragged) + QPoint(30, 0));
        QCOMPARE(s.model().selectedIDs(), fromGroup ? before : s.ids({3}));
        // A plain click on card 3 would have moved the playhead, so an unchanged time shows that
        // the press and release were not also taken as a click.
        QCOMPARE(s.model().currentTime(), time);
    }

    void drops_data() {
        // The columns are small codes that the test takes apart: for a card or a tile the last
        // character of where is its index, and for a slide the last character of what is its
        // letter. "end" and "bar" carry no index.
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("what");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("order");
        QTest::newRow("files before a card") << "card 1"
                                             << "file" << true << "AZBC";
        QTest::newRow("a slide before a card") << "card 1"
                                               << "slide C" << true << "ACB";
        // Accepted although nothing moves: C goes before the card it already occupies, so the
        // order stays ABC.
        QTest::newRow("a slide on its own card") << "card 2"
                                                 << "slide C" << true << "ABC";
        QTest::newRow("files at the end") << "end"
                                          << "file" << true << "ABCZ";
        QTest::newRow("a slide to the end") << "end"
                                            << "slide A" << true << "BCA";
        QTest::newRow("files on the bar") << "bar"
                                          << "file" << true << "ABCZ";
        // The same place takes files, which go to the end of the timeline, so the refusal depends
        // on what is dragged and not on the bar.
        QTest::newRow("a slide on the bar is refused") << "bar"
                                                       << "slide A" << false << "ABC";
        QTest::newRow("a tile takes nothing") << "tile 0"
                                              << "file" << false << "ABC";
        QTest::newRow("other text is refused") << "card 0"
                                               << "text" << false << "ABC";
    }
    void drops() {
        QFETCH(QString, where);
        QFETCH(QString, what);
        QFETCH(bool, taken);
        QFETCH(QString, order);
        Strip s;
        const auto ids = s.addLetters(QStringLiteral("ABC"));
        QMimeData data;
        if (what == "file") {
            const auto path = std::filesystem::path(s.dir.filePath(QStringLiteral("Z.jpg")).toStdString());
            test::writeJpeg(path, 64, 48);
            data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path.string()))});
        } else if (what.startsWith("slide")) {
            // 'C' - 'A' is 2, the third id. This works because the slides were added in
            // alphabetical order without gaps.
            data.setText(slideDragText(ids[what.back().toLatin1() - 'A']));
        } else {
            data.setText(QStringLiteral("hello"));
        }
        QPoint at;
        if (where.startsWith("card"))
            at = s.cardCentre(where.back().digitValue());
        else if (where.startsWith("tile"))
            at = s.tileCentre(where.back().digitValue());
        else
            at = where == "end" ? s.endZoneCentre() : s.barCentre();
        // The marker shows exactly where the drop will land.
        sendDrag(s.viewport(), at, data);
        QCOMPARE(s.strip().dropTarget() != TimelineStrip::Target::none, taken);
        const bool dropped = dropOn(s.viewport(), at, data);
        QCOMPARE(dropped, taken);
        QCOMPARE(QString::fromStdString(test::order(s.model())), order);
        // Checked for refused drops as well as for taken ones: in either case no marker may be
        // left behind.
        QCOMPARE(s.strip().dropTarget(), TimelineStrip::Target::none);
    }

    void movedSlideEasesIntoPlace() {
        Strip s;
        const auto ids = s.addLetters(QStringLiteral("ABCD"));
        QMimeData data;
        data.setText(slideDragText(ids[0]));
        // The left edge of A before the drop. Afterwards A is card 3, so until it has settled it
        // must be drawn between this position and its new place.
        const double from = s.strip().cards()[0].rect.left();
        QVERIFY(dropOn(s.viewport(), s.endZoneCentre(), data));
        // The model changed at once; the card is drawn on its way from where it was.
        QCOMPARE(QString::fromStdString(test::order(s.model())), QStringLiteral("BCDA"));
        const double place = s.strip().cards()[3].rect.left();
        // This holds as long as the movement outlasts the event processing inside dropOn().
        // QTRY_COMPARE then waits for it to finish.
        QVERIFY(s.strip().drawnLeft(3) < place);
        QVERIFY(s.strip().drawnLeft(3) >= from);
        QTRY_COMPARE(s.strip().drawnLeft(3), place);
    }

    // While paused the strip follows the selection, and while playing it follows the playhead. The
    // two "still" rows make sure that the other one is ignored, so the strip is not pulled towards
    // two places.
    void autoscroll_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("expected"); // "just into view", "centred" or "still"
        QTest::newRow("paused, selection") << false << "selection"
                                           << "just into view";
        QTest::newRow("playing, selection") << true << "selection"
                                            << "still";
        QTest::newRow("playing, playhead") << true << "playhead"
                                           << "centred";
        QTest::newRow("paused, playhead") << false << "playhead"
                                          << "still";
    }
    void autoscroll() {
        QFETCH(bool, playing);
        QFETCH(QString, change);
        QFETCH(QString, expected);
        Strip s;
        // Twenty cards make the row wider than the view, without which there would be nothing to
        // scroll.
        s.addLetters(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QScrollBar* bar = s.strip().horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        s.model().setIsPlaying(playing);
        const int target = 14;
        if (change == "selection") {
            s.model().select(s.model().items()[target].id, false, false, false);
        } else {
            const slideengine::Timeline timeline(s.model().makeProject().slides);
            // A tenth of a second into the hold of slide 14, past the transition that leads into
            // it, so that the current slide is not in doubt.
            s.model().setCurrentTime(timeline.entries()[target].holdStart + 0.1);
            QCOMPARE(s.model().currentSlide(), std::optional(target));
        }
        const QRectF card = s.strip().cards()[target].rect;
        const int view = s.viewport()->width();
        int want = 0;
        // "Just into view" lines the card's right edge up with the view's, rounded up so that no
        // fraction is cut off: a card ending at 2000.3 in a view 1480 wide gives 2001 - 1480 =
        // 521. "Centred" puts the card's middle at half the view. "Still" leaves want at 0.
        if (expected == "just into view")
            want = static_cast<int>(std::ceil(card.right())) - view;
        else if (expected == "centred")
            want = static_cast<int>(std::lround(card.center().x() - view / 2.0));
        QCOMPARE(s.strip().scrollTarget(), want);
        // It eases there rather than jumping.
        if (want != 0) QCOMPARE(bar->value(), 0);
        QTRY_COMPARE(bar->value(), want);
    }

    void dragNearAnEndScrollsOn() {
        Strip s;
        s.addLetters(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        QScrollBar* bar = s.strip().horizontalScrollBar();
        QMimeData data;
        data.setText(slideDragText(s.model().items()[0].id));
        // One move near the right end, then the pointer rests.
        sendDrag(s.viewport(), QPoint(s.viewport()->width() - 5, s.cardCentre(0).y()), data);
        // More than three steps after a single event, so the scrolling has to repeat by itself
        // while the pointer rests.
        QTRY_VERIFY(bar->value() > 3 * TimelineStrip::edgeStep);
        QDragLeaveEvent leave;
        QApplication::sendEvent(s.viewport(), &leave);
        // Read right after the leave event. If the repetition went on, the bar would have moved
        // within the 100 ms that follow.
        const int stopped = bar->value();
        QTest::qWait(100);
        QCOMPARE(bar->value(), stopped);
    }

    void verticalWheelScrollsSideways() {
        Strip s;
        s.addLetters(QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
        const QPoint at = s.cardCentre(1);
        // The pixel delta is left empty and the angle delta is one usual wheel notch of 120,
        // turned towards the user. The strip must move 120 to the right, so one unit of angle
        // counts as one pixel.
        QWheelEvent wheel(QPointF(at), QPointF(s.viewport()->mapToGlobal(at)), {}, QPoint(0, -120),
                          Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s.viewport(), &wheel);
        QCOMPARE(s.strip().horizontalScrollBar()->value(), 120);
    }

    // A card scrolling into view is drawn in that paint; only a thumbnail arriving
    // later asks for another.
    void cardsComingIntoViewPaintOnce_data() {
        QTest::addColumn<bool>("cached");
        QTest::newRow("thumbnail cached") << true;
        QTest::newRow("thumbnail decoded later") << false;
    }
    void cardsComingIntoViewPaintOnce() {
        QFETCH(bool, cached);
        Strip s;
        s.addLetters(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        s.paintNow();
        if (cached) {
            // Stored for every slide under the serving size, so the cards scrolled to find a
            // picture at once and need no decode.
            QImage thumbnail(96, 54, QImage::Format_RGB32);
            thumbnail.fill(Qt::darkCyan);
            for (const SlideItem& item : s.model().items())
                s.cache.insert(item.info.url, ThumbnailCache::servingSize, thumbnail);
        }
        // A decode finishing at once would rightly repaint: none may finish before the checks.
        s.holdDecodes(true);
        PaintCounter paints(s.viewport());
        // Brings card 20 towards the left edge, past the cards that paintNow() has already drawn
        // with their thumbnails.
        s.strip().horizontalScrollBar()->setValue(s.strip().cards()[20].rect.left());
        s.viewport()->repaint();
        // repaint() paints at once and takes in whatever the scroll had marked for painting. The
        // same count after the event round below shows that drawing the new cards did not ask for
        // another paint.
        QCOMPARE(paints.count, 1);
        QCoreApplication::processEvents();
        QCOMPARE(paints.count, 1);
        s.holdDecodes(false);
        s.cache.waitForDecodes();
        // The result comes back queued, its repaint one round later.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        // With cached pictures the count stays at 1. Without them the decodes released above must
        // have brought at least one more paint.
        QCOMPARE(paints.count > 1, !cached);
    }

    void selectionAndPlayheadRepaintOnlyTheirCards() {
        Strip s;
        s.addLetters(QStringLiteral("ABCDEFGH"));
        s.click(0);
        s.paintNow();
        // A layout works out the places of the cards. Selecting, moving the playhead and setting
        // the width it already has change no place, so this count must still hold at the end.
        const int layouts = s.strip().layoutCount();
        // The selection moves from card 0 to card 1, so one card loses its highlight and the other
        // gains it.
        s.model().select(s.model().items()[1].id, false, false, false);
        QCoreApplication::processEvents();
        // Cards 0 and 1 changed their look; card 3 and beyond did not.
        const QRect painted = s.strip().lastPaintedRect();
        QVERIFY(painted.intersects(s.strip().toViewport(s.strip().cards()[0].rect)));
        QVERIFY(painted.intersects(s.strip().toViewport(s.strip().cards()[1].rect)));
        // The painted area must end before card 3. Card 2 is left open, so the area may reach a
        // little past card 1.
        QVERIFY(painted.right() < s.strip().toViewport(s.strip().cards()[3].rect).left());
        s.model().setCurrentTime(s.model().currentTime() + 0.01);
        s.model().setTimelineCardWidth(s.model().timelineCardWidth());
        QCOMPARE(s.strip().layoutCount(), layouts);
    }

    // The header's commands and the context menus' ones: each one change, one rebuild,
    // undone by one undo.
    void oneStepCommands_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("after");
        QTest::newRow("remove all") << "Xoá tất cả slide"
                                    << "";
        QTest::newRow("sort by name") << "Sắp theo tên file"
                                      << "ABCDE";
        QTest::newRow("follow the preset") << "Theo preset"
                                           << "EBCAD";
        QTest::newRow("reset the group") << "Đặt lại tuỳ chỉnh của 5 slide"
                                         << "EBCAD";
        QTest::newRow("remove the music") << "Bỏ nhạc"
                                          << "EBCAD";
    }
    void oneStepCommands() {
        QFETCH(QString, command);
        QFETCH(QString, after);
        Strip s;
        const auto ids = s.addLetters(QStringLiteral("EBCAD"));
        // Gives all five slides a transition, a duration and a layout of their own, so that both
        // following the preset and resetting the group have something to clear.
        s.model().updateAll([](SlideItem& item) {
            item.transition = TransitionKind::flash;
            item.transitionDuration = 2.0;
            item.layout = LayoutChoice::fit;
        });
        s.setMusic(30, true);
        s.model().selectAll();
        // Lets enough time pass that the command does not join the setup into one undo step.
        // Otherwise the undo at the end would go back further than the items saved below.
        s.fixture.clock.advance(std::chrono::milliseconds(5000));
        const auto before = s.model().items();
        const auto music = s.model().musicURL();
        // The spy and the layout count start after the setup, so the checks see the command alone.
        QSignalSpy rebuilt(&s.model(), &AppModel::previewKeyModified);
        const int layouts = s.strip().layoutCount();
        // Queued before the click below, because the choice is made while the menu opened by that
        // click is up.
        chooseInNextMenu(command);
        if (command.startsWith("Sắp") || command.startsWith("Xoá tất cả"))
            s.panel->sortButton()->click();
        else if (command == "Theo preset")
            rightClick(s.viewport(), s.tileCentre(0));
        else if (command == "Bỏ nhạc")
            rightClick(s.viewport(), s.barCentre());
        else
            rightClick(s.viewport(), s.cardCentre(0));
        QCOMPARE(QString::fromStdString(test::order(s.model())), after);
        QCOMPARE(rebuilt.count(), 1);
        // Exactly one more: a command that changed the slides one by one would lay the row out up
        // to five times.
        QCOMPARE(s.strip().layoutCount(), layouts + 1);
        if (command == "Theo preset") {
            QCOMPARE(s.model().items()[0].transition, std::nullopt);
            QCOMPARE(s.model().items()[0].transitionDuration, std::nullopt);
            // All five slides are selected, yet only the slide whose tile was clicked goes back to
            // the preset. Its neighbour keeps the flash.
            QCOMPARE(s.model().items()[1].transition, std::optional(TransitionKind::flash));
        } else if (command.startsWith("Đặt lại")) {
            for (const auto& item : s.model().items())
                QCOMPARE(item.hasOverrides(), false);
        } else if (command == "Bỏ nhạc") {
            QCOMPARE(s.model().musicURL(), std::nullopt);
        }
        s.model().undo();
        QCOMPARE(s.model().items(), before);
        QCOMPARE(s.model().musicURL(), music);
    }

    void headerControls() {
        Strip s;
        QVERIFY(!s.panel->sortButton()->isEnabled());
        QVERIFY(!s.panel->deleteButton()->isEnabled());
        QCOMPARE(s.panel->deleteButton()->toolTip(), QStringLiteral("Xoá slide đang chọn (Delete)"));
        QVERIFY(s.panel->subtitle().isEmpty());
        // With no subtitle the trailing controls stay packed together at the right.
        const auto packed = [&] {
            // Pending layout work has to run before the width is read. The slider is as wide as
            // its size hint when the controls are packed, so any surplus means that it was
            // stretched to fill the header.
            QCoreApplication::processEvents();
            return s.panel->sizeSlider()->width() - s.panel->sizeSlider()->sizeHint().width();
        };
        QCOMPARE(packed(), 0);
        s.addLetters(QStringLiteral("ABC"));
        QCOMPARE(packed(), 0);
        QVERIFY(s.panel->sortButton()->isEnabled());
        // Adding slides selects none of them, so there is something to sort but nothing to delete
        // yet.
        QVERIFY(!s.panel->deleteButton()->isEnabled());
        s.click(1);
        QVERIFY(s.panel->deleteButton()->isEnabled());
        // The total comes from the strip, so header and strip have to agree on the length.
        const QString total = timecode(s.strip().totalDuration(), 30);
        QCOMPARE(s.panel->subtitle(), s.model().projectName() + " · " + total + " · 3 ảnh");
        s.panel->deleteButton()->click();
        QCOMPARE(QString::fromStdString(test::order(s.model())), QStringLiteral("AC"));
    }

    void tileMenu_data() {
        QTest::addColumn<bool>("own");
        QTest::newRow("following the preset") << false;
        QTest::newRow("own kind and duration") << true;
    }
    void tileMenu() {
        QFETCH(bool, own);
        Strip s;
        const auto ids = s.addLetters(QStringLiteral("ABC"));
        // A transition of its own is what gives slide 0 something to go back from. In the other
        // row "Theo preset" has nothing to clear and is expected disabled.
        if (own)
            s.model().update(ids[0], [](SlideItem& item) {
                item.transition = TransitionKind::flash;
                item.transitionDuration = 2.0;
            });
        QStringList titles;
        // A click on a tile plays a preview and counts up here. The menu's way to the picker must
        // not.
        const int plays = s.fixture.player.playCount;
        chooseInNextMenu(QStringLiteral("Đổi chuyển cảnh…"), &titles);
        rightClick(s.viewport(), s.tileCentre(0));
        QCOMPARE(titles,
                 (QStringList{QStringLiteral("Đổi chuyển cảnh…"),
                              own ? QStringLiteral("Theo preset") : QStringLiteral("Theo preset ✗")}));
        // The picker opens without a preview.
        QVERIFY(s.panel->picker() && s.panel->picker()->isVisible());
        QCOMPARE(s.fixture.player.playCount, plays);
    }

    void slideMenuOnACard_data() {
        QTest::addColumn<bool>("goneMeanwhile");
        QTest::newRow("deletes only the right-clicked slide") << false;
        QTest::newRow("a slide gone while the menu was up") << true;
    }
    void slideMenuOnACard() {
        QFETCH(bool, goneMeanwhile);
        Strip s;
        const auto ids = s.addLetters(QStringLiteral("ABCD"));
        s.click(0);
        // Cards 0 and 1 are now selected and card 3 is not, so its menu must be the one for a
        // single slide.
        s.click(1, Qt::ControlModifier);
        QStringList titles;
        chooseInNextMenu(QStringLiteral("Xoá slide"), &titles, [&] {
            if (!goneMeanwhile) return;
            // Takes D out of the model while its menu is still open, as a change from elsewhere
            // might. The menu then holds the id of a slide that no longer exists.
            std::vector<SlideItem> items = s.model().items();
            items.erase(items.begin() + 3);
            s.model().setItems(items);
        });
        rightClick(s.viewport(), s.cardCentre(3));
        QCOMPARE(titles.size(), 7);
        QCOMPARE(titles.back(), QStringLiteral("Xoá slide"));
        // Both rows end the same way: either the command deletes D, or D has already gone and the
        // command must not delete another slide in its place.
        QCOMPARE(QString::fromStdString(test::order(s.model())), QStringLiteral("ABC"));
    }

    void soundtrackMenuAndDoubleClick() {
        Strip s;
        s.addLetters(QStringLiteral("ABC"));
        s.setMusic(30, true);
        // The choice is made in the menu that the right click on the bar opens, and the desktop's
        // log then shows that a file was asked for.
        chooseInNextMenu(QStringLiteral("Đổi nhạc…"));
        rightClick(s.viewport(), s.barCentre());
        QVERIFY(s.fixture.desktop.calls.last().startsWith(QStringLiteral("chooseFileToOpen|")));
        QTest::mouseDClick(s.viewport(), Qt::LeftButton, {}, s.barCentre());
        QCOMPARE(s.model().workspace(), Workspace::audio);
    }

    void pill_data() {
        QTest::addColumn<double>("music"); // 0: not measured yet
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("text");
        // The slideshow lasts 95 s.
        QTest::newRow("not measured yet") << 0.0 << true << "song.wav";
        QTest::newRow("30 s looping under 95 s") << 30.0 << true << "song.wav · 0:30 · lặp lại";
        QTest::newRow("30 s not looping") << 30.0 << false << "song.wav · 0:30";
        // 94.6 s falls 0.4 s short of the 95 s show, which counts as long enough, so no repeat is
        // announced even with looping on. The length itself is rounded to 1:35.
        QTest::newRow("0.4 s short is no repeat") << 94.6 << true << "song.wav · 1:35";
        // Looping is on here too, but music longer than the show never comes round again, so the
        // text does not mention it.
        QTest::newRow("longer than the show") << 120.0 << true << "song.wav · 2:00";
    }
    void pill() {
        QFETCH(double, music);
        QFETCH(bool, loop);
        QFETCH(QString, text);
        Strip s;
        s.addLetters(QStringLiteral("ABCDEFGHIJ"));
        s.model().setSlideDuration(8.6);
        s.model().setTransitionDuration(1.0);
        // Ten slides of 8.6 s and nine transitions of 1 s add up to 86 + 9 = 95. The rows above
        // depend on this sum, so it is checked first.
        QCOMPARE(s.strip().totalDuration(), 95.0);
        if (music > 0) {
            s.setMusic(music, loop);
        } else {
            const std::string url = test::urlOf(s.dir.filePath(QStringLiteral("song.wav")).toStdString());
            // The duration answer is kept back, so the model has music without a length and the
            // pill shows the name alone.
            s.fixture.analyzer->hold(url, test::FakeMusicAnalyzer::Step::duration);
            s.model().setMusic(url);
        }
        QCOMPARE(s.strip().pillText(), text);
        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&s.strip());
        // The bar is the last child, and a screen reader must be told the same text that the pill
        // shows.
        QCOMPARE(strip->child(strip->childCount() - 1)->text(QAccessible::Name), text);
    }

    // The envelope shows under the music's stretch of the lane, and beyond it only
    // when the music loops.
    void envelopeInTheBar_data() {
        QTest::addColumn<bool>("loop");
        QTest::newRow("looping") << true;
        QTest::newRow("not looping") << false;
    }
    void envelopeInTheBar() {
        QFETCH(bool, loop);
        Strip s;
        s.addLetters(QStringLiteral("ABCDEFGHIJ"));
        s.model().setSlideDuration(8.6);
        s.model().setTransitionDuration(1.0);
        // The show lasts 95 s as in pill(), so music of 30 s covers a little under a third of the
        // lane.
        s.setMusic(30, loop);
        s.paintNow();
        // The whole panel, so the viewport paints at its offset in the window as on screen.
        const QImage shot = s.panel->grab().toImage();
        const QRect bar = s.strip()
                              .toViewport(s.strip().soundtrackRect())
                              .translated(s.viewport()->mapTo(s.panel.get(), QPoint(0, 0)));
        // Accent-tinted pixels between two x positions, along the bar's middle rows.
        const auto tinted = [&](int from, int to) {
            int count = 0;
            // Seventeen rows around the bar's middle, away from its top and bottom edges.
            for (int y = bar.center().y() - 8; y <= bar.center().y() + 8; ++y)
                for (int x = from; x < to; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // A pixel counts when its blue stands out both from the card colour and from
                    // its own red. Greys, such as text or plain background, have nearly equal
                    // channels and fail the second test.
                    count += c.blue() > Theme::card.blue() + 25 && c.blue() > c.red() + 20 ? 1 : 0;
                }
            return count;
        };
        // The music's 30 s are the lane's first third; the lane starts after the pill.
        QVERIFY(tinted(220, 600) > 1000);
        // This stretch lies well past the first third, so it is tinted only if the envelope is
        // repeated. The right limit stays 20 pixels inside the bar's end.
        QCOMPARE(tinted(900, std::min(bar.right() - 20, 1400)) > 1000, loop);
    }

    // Away from its rounded ends the bar is painted as a plain band; its edges must
    // look as they do next to the ends, on whole and on fractional pixel rows.
    void barEdgesAlongItsLength_data() {
        QTest::addColumn<double>("width");
        QTest::newRow("whole rows") << 144.0;
        // A card 100 wide has a picture 56.25 high, so the bar below it begins between two pixel
        // rows. At 144 the height is 81, a whole number.
        QTest::newRow("fractional rows") << 100.0;
    }
    void barEdgesAlongItsLength() {
        QFETCH(double, width);
        Strip s;
        s.model().setTimelineCardWidth(width);
        s.addLetters(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        s.setMusic(30, true);
        s.paintNow();
        // The bar's top and bottom rows (its edges, clear of the pill and the lane)
        // in one column of the viewport.
        const auto edges = [&](int x) {
            const QImage shot = s.panel->grab().toImage();
            const QPoint origin = s.viewport()->mapTo(s.panel.get(), QPoint(0, 0));
            const QRect bar = s.strip().toViewport(s.strip().soundtrackRect()).translated(origin);
            QList<QRgb> column;
            // Four rows across the top edge, beginning one row outside the bar, and the loop below
            // takes four across the bottom edge. Each column thus holds eight colours, compared
            // row by row further down.
            for (int y = bar.top() - 1; y <= bar.top() + 2; ++y)
                column << shot.pixel(origin.x() + x, y);
            for (int y = bar.bottom() - 2; y <= bar.bottom() + 1; ++y)
                column << shot.pixel(origin.x() + x, y);
            return column;
        };
        const QList<QRgb> nearTheStart = edges(40);
        QScrollBar* scroll = s.strip().horizontalScrollBar();
        // Half of more than 2000 moves the row by over 1000 pixels, so the same x of 40 that was
        // near the bar's start now falls in the band far from both ends.
        QVERIFY(scroll->maximum() > 2000);
        scroll->setValue(scroll->maximum() / 2);
        // The scrolled view is painted in full, thumbnails included, before its column is read.
        s.paintNow();
        const QList<QRgb> inTheMiddle = edges(40);
        // Within a level of rounding: the band's rows are filled, the ends' traced.
        for (qsizetype i = 0; i < nearTheStart.size(); ++i) {
            const QRgb a = nearTheStart[i], b = inTheMiddle[i];
            QVERIFY2(std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
                         std::abs(qBlue(a) - qBlue(b)) <= 2,
                     qPrintable(QStringLiteral("row %1: %2 against %3").arg(i).arg(a, 8, 16).arg(b, 8, 16)));
        }
    }

    // The file's own name, not its address: Vietnamese letters and spaces as written.
    void pillNamesTheFileAsWritten() {
        Strip s;
        s.addLetters(QStringLiteral("AB"));
        // In a file url the accented letters and the space are normally percent-encoded, so
        // showing the last part of the url as it is would fail here. The duration is kept back so
        // that no length follows the name.
        const std::string url = test::urlOf(s.dir.filePath(QStringLiteral("nhạc nền.wav")).toStdString());
        s.fixture.analyzer->hold(url, test::FakeMusicAnalyzer::Step::duration);
        s.model().setMusic(url);
        QCOMPARE(s.strip().pillText(), QStringLiteral("nhạc nền.wav"));
    }

    void screenReader() {
        Strip s;
        s.model().setSlideDuration(4.5);
        s.model().setTransitionDuration(1.0);
        // Only the third slide has a longer name, which shows that the card's name is the whole
        // file name without its ending.
        const auto ids = s.add({"A", "B", "IMG_0042", "D"});
        s.model().update(ids[1], [](SlideItem& item) { item.transition = TransitionKind::dissolve; });
        s.model().update(ids[2], [](SlideItem& item) { item.texts.resize(2); });
        const slideengine::Timeline timeline(s.model().makeProject().slides);
        // Puts the playhead inside the hold of the third slide, which is why its value below says
        // that it is playing.
        s.model().setCurrentTime(timeline.entries()[2].holdStart + 0.1);

        QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(&s.strip());
        QVERIFY(strip);
        QCOMPARE(strip->childCount(), s.strip().accessibleItemCount());
        // Cards and tiles in order: card 1, tile, card 2, tile, card 3, tile, card 4, end zone, bar.
        QCOMPARE(strip->childCount(), 4 + 3 + 2);
        // Cards and tiles alternate, so card i is child 2i and the tile after it child 2i + 1.
        // Child 4 is the third card, child 3 the tile after the second, and with four slides the
        // end zone is 7 and the bar 8.
        QAccessibleInterface* card = strip->child(4);
        QCOMPARE(card->text(QAccessible::Name), QStringLiteral("Slide 3, IMG_0042"));
        QCOMPARE(card->text(QAccessible::Value), QStringLiteral("4.5 giây, 2 layer chữ, đang phát"));
        QAccessibleInterface* tile = strip->child(3);
        // Dissolve comes from the second slide's own transition set above, and 1.0 from the
        // project's length, as the slide has none of its own.
        QCOMPARE(tile->text(QAccessible::Name), QStringLiteral("Chuyển cảnh Hoà tan, 1.0 giây"));
        QVERIFY(tile->actionInterface()->actionNames().contains(TimelineStrip::changeTransition));

        // The default actions do what a click does.
        const int plays = s.fixture.player.playCount;
        // The tile has two actions that must stay apart: this one opens the picker without
        // playing, while the press action below plays a preview and selects, as a single click
        // does.
        tile->actionInterface()->doAction(TimelineStrip::changeTransition);
        QVERIFY(s.panel->picker() && s.panel->picker()->isVisible());
        QCOMPARE(s.fixture.player.playCount, plays);
        tile->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.fixture.player.playCount, plays + 1);
        // The tile stands for the transition after slide 1, so pressing it selects that slide.
        QCOMPARE(s.model().selectedIDs(), s.ids({1}));
        card->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(s.model().selectedIDs(), s.ids({2}));
        QCOMPARE(s.model().currentSlide(), std::optional(2));

        QAccessibleInterface* zone = strip->child(7);
        QCOMPARE(zone->text(QAccessible::Name), QStringLiteral("Thêm ảnh vào cuối timeline"));
        zone->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(s.fixture.desktop.calls.last().startsWith(QStringLiteral("chooseFolder|")));
        QAccessibleInterface* bar = strip->child(8);
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Chọn nhạc nền"));
        bar->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(s.fixture.desktop.calls.last().startsWith(QStringLiteral("chooseFileToOpen|")));
        s.setMusic(30, true);
        // Asked for again once there is music. The bar keeps its index, but it now offers the way
        // to the audio details instead of the choice of a file.
        bar = strip->child(8);
        QCOMPARE(bar->actionInterface()->actionNames(), QStringList{TimelineStrip::audioDetails});
        bar->actionInterface()->doAction(TimelineStrip::audioDetails);
        QCOMPARE(s.model().workspace(), Workspace::audio);
    }

    void texts() {
        // Parts that do not apply are left out of the text altogether, not stated as zero or as
        // no.
        QCOMPARE(TimelineStrip::cardValue(3, true, 0, false), QStringLiteral("3.0 giây, có tuỳ chỉnh riêng"));
        QCOMPARE(TimelineStrip::tileTooltip({TransitionKind::dissolve, 1.0, 0}),
                 QStringLiteral("Hoà tan · 1.0s · bấm: xem thử · nhấp đúp: đổi"));
        // A comma locale must not change the point.
        QLocale::setDefault(QLocale(QLocale::German));
        QCOMPARE(TimelineStrip::tenths(2.5), QStringLiteral("2.5"));
        QCOMPARE(TimelineStrip::tileName({TransitionKind::dissolve, 1.5, 0}),
                 QStringLiteral("Chuyển cảnh Hoà tan, 1.5 giây"));
        // The default locale belongs to the whole process, so it is set to C before the rest runs.
        QLocale::setDefault(QLocale::c());
        // Goes from 0.2 to 4.0 in tenths. The expected text is built from whole numbers, 27 giving
        // "2" and "7", so it has no rounding of its own, while most tenths are inexact as a double
        // and a formatter that cut off digits could come out one tenth short.
        for (int tenth = 2; tenth <= 40; ++tenth)
            QCOMPARE(TimelineStrip::tenths(tenth / 10.0),
                     QString::number(tenth / 10) + QLatin1Char('.') + QString::number(tenth % 10));
    }
};

// The tests need an application object for their widgets, which this macro makes before it runs
// them.
QTEST_MAIN(TimelineStripTest)
#include "TimelineStripTest.moc"
