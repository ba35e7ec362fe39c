// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer on a real model: the counter and the transport buttons, the scrub bar,
// the header's specs line and preset rule, the picture, and a playing playhead that
// lays nothing out again.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

#include "app/kit/HeaderPopup.h"
#include "app/kit/IconButton.h"
#include "app/kit/PlayButton.h"
#include "app/model/AppModel.h"
#include "app/ui/PlayerView.h"
#include "app/ui/ScrubBar.h"
#include "app/ui/TransportBar.h"
#include "app/ui/ViewerPanel.h"
#include "engine/model/Preset.h"
#include "tests/app/support/LetteredTimeline.h"

using namespace velmora;
using velmora::test::LetteredTimeline;

namespace {

// Five slides of the wedding preset: holds of 5 s and transitions of 1.5 s, so slide i
// holds from 6.5 * i s and the transition from slide 2 to 3 runs from 18 s to 19.5 s.
constexpr double kTotal = 31;
// Two slides of hold plus transition, then the third hold: 2 * 6.5 + 5 = 18.
constexpr double kThirdToFourth = 18;

} // namespace

// Each test builds a LetteredTimeline, puts a transport bar or a whole viewer panel on its model,
// and acts through clicks, accessibility actions or model setters. Results are read from the
// widgets, from the model, or from the fixture's player, which records the seeks and plays it is
// asked for. The expected times follow from the five-slide layout above, so a change to the
// wedding preset's durations moves them all.
class ViewerTest : public QObject {
    Q_OBJECT

  private slots:
    void counter_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<double>("time");
        QTest::addColumn<QString>("counter");
        QTest::newRow("no slides") << "" << 0.0 << "—";
        QTest::newRow("first hold") << "ABCDE" << 1.0 << "Slide 1 / 5";
        // 18 + 0.735 = 18.735 s, just before the middle of the transition: the outgoing slide
        // still counts. At 18.75 s, in the next row, the incoming one takes over.
        QTest::newRow("transition at 0.49") << "ABCDE" << kThirdToFourth + 0.49 * 1.5 << "Slide 3 / 5";
        QTest::newRow("transition at 0.5") << "ABCDE" << kThirdToFourth + 0.5 * 1.5 << "Slide 4 / 5";
        // 500 s is far beyond the 31 s show, and the counter stays on the last slide.
        QTest::newRow("past the end") << "ABCDE" << 500.0 << "Slide 5 / 5";
    }

    // The bar is built before the time is set, so its text has to follow a change made afterwards.
    // With no slides the whole bar is disabled.
    void counter() {
        QFETCH(QString, letters);
        QFETCH(double, time);
        QFETCH(QString, counter);
        LetteredTimeline timeline(letters.toStdString());
        TransportBar bar(timeline.model());
        timeline.model().setCurrentTime(time);
        QCOMPARE(bar.counterText(), counter);
        QCOMPARE(bar.isEnabled(), !letters.isEmpty());
    }

    // "Previous" steps from the slide the counter shows; "to the end" stops 0.05 s short.
    void transportButtons() {
        LetteredTimeline timeline;
        ViewerPanel viewer(timeline.model());
        TransportBar& bar = *viewer.transportBar();
        // 18.75 s is the middle of the transition, where the counter already shows slide 4, index
        // 3. One step back is therefore index 2, whose hold starts at 2 * 6.5 = 13 s.
        timeline.model().setCurrentTime(kThirdToFourth + 0.75);
        QTest::mouseClick(bar.previous(), Qt::LeftButton);
        QCOMPARE(timeline.model().currentSlide(), std::optional<int>(2));
        QCOMPARE(timeline.fixture.player.seeks.back(), 13.0);
        QTest::mouseClick(bar.toEnd(), Qt::LeftButton);
        // Seeks are expected on a grid of 1/600 s: 31 - 0.05 = 30.95 s is step 18570 of that grid.
        QCOMPARE(timeline.fixture.player.seeks.back(), std::round((kTotal - 0.05) * 600) / 600);
        QTest::mouseClick(bar.toStart(), Qt::LeftButton);
        QCOMPARE(timeline.fixture.player.seeks.back(), 0.0);

        // With nothing to play, the buttons are checked one by one on a bar of their own.
        LetteredTimeline empty("");
        TransportBar emptyBar(empty.model());
        for (QWidget* button :
             {static_cast<QWidget*>(emptyBar.toStart()), static_cast<QWidget*>(emptyBar.play()),
              static_cast<QWidget*>(emptyBar.toEnd())})
            QVERIFY(!button->isEnabled());
    }

    // The bar is made 310 px wide for a 31 s show, so 10 px stand for one second: x = 155 is 15.5
    // s and x = 31 is 3.1 s. Positions of 500 and -40 lie outside the bar and are held to its
    // ends, 31 s and 0 s.
    void scrub_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QList<int>>("xs"); // a press, then moves
        QTest::addColumn<QList<double>>("seeks");
        QTest::newRow("press in the middle") << "ABCDE" << QList<int>{155} << QList<double>{kTotal / 2};
        QTest::newRow("drag past both edges")
            << "ABCDE" << QList<int>{31, 500, -40} << QList<double>{kTotal / 10, kTotal, 0};
        QTest::newRow("no slides") << "" << QList<int>{155, 200} << QList<double>{};
    }

    // Sends a press at the first x, a move for each further x and a release at the last one.
    // Comparing the number of seeks as well as their values shows that the press and each move
    // seek once, and that the release adds none.
    void scrub() {
        QFETCH(QString, letters);
        QFETCH(QList<int>, xs);
        QFETCH(QList<double>, seeks);
        LetteredTimeline timeline(letters.toStdString());
        ViewerPanel viewer(timeline.model());
        ScrubBar& bar = *viewer.scrubBar();
        bar.setFixedWidth(310);
        // Whatever was sought while the viewer was being set up is left out of the comparison.
        const qsizetype before = timeline.fixture.player.seeks.size();
        QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(xs.front(), 7));
        for (qsizetype i = 1; i < xs.size(); ++i) {
            // The move is built by hand so that it carries the held left button: a move event
            // names no button of its own, but lists those that are down.
            QMouseEvent move(QEvent::MouseMove, QPointF(xs[i], 7), bar.mapToGlobal(QPointF(xs[i], 7)),
                             Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(&bar, &move);
        }
        QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(xs.back(), 7));
        const QList<double> made = timeline.fixture.player.seeks.mid(before);
        QCOMPARE(made.size(), seeks.size());
        for (qsizetype i = 0; i < seeks.size(); ++i)
            QCOMPARE(made[i], std::round(seeks[i] * 600) / 600);
        // The bar's fraction is compared with the model's time, not with the pointer, so the seek
        // must have reached the model too. Without slides it is 0.
        QCOMPARE(bar.fraction(),
                 letters.isEmpty() ? 0.0 : std::clamp(timeline.model().currentTime() / kTotal, 0.0, 1.0));
    }

    // The screen reader's steps of one second stay inside the show.
    void scrubByScreenReader() {
        LetteredTimeline timeline;
        ViewerPanel viewer(timeline.model());
        ScrubBar& bar = *viewer.scrubBar();
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&bar);
        QVERIFY(access && access->actionInterface());
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Thanh tua"));
        // 30.6 s plus one second would be 31.6 s, beyond the show, so the step ends at 31 s.
        // Below, 0.5 s minus one second ends at 0 in the same way.
        timeline.model().setCurrentTime(kTotal - 0.4);
        access->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QCOMPARE(timeline.model().currentTime(), kTotal);
        timeline.model().setCurrentTime(0.5);
        access->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        QCOMPARE(timeline.model().currentTime(), 0.0);
        // 61.5 s reads as one minute, one second and 15 frames, half a second at 30 frames per
        // second. The time lies beyond the 31 s show, and the value text still spells it as set.
        timeline.model().setCurrentTime(61.5);
        QCOMPARE(access->text(QAccessible::Value), QStringLiteral("00:01:01:15"));
    }

    // The frame size in the line depends on the aspect alone: sd and uhd print the same nominal
    // size as hd would. Only the aspect, the frame rate and the presence of music change the text.
    void specsLine_data() {
        QTest::addColumn<AspectRatio>("aspect");
        QTest::addColumn<int>("fps");
        QTest::addColumn<bool>("music");
        QTest::addColumn<ExportQuality>("quality");
        QTest::addColumn<QString>("line");
        QTest::newRow("landscape with music")
            << AspectRatio::landscape << 30 << true << ExportQuality::hd << "1920×1080 · 30p · Stereo";
        QTest::newRow("720p still shows the nominal frame")
            << AspectRatio::landscape << 60 << false << ExportQuality::sd << "1920×1080 · 60p · Không nhạc";
        QTest::newRow("portrait 4K") << AspectRatio::portrait << 24 << true << ExportQuality::uhd
                                     << "1080×1920 · 24p · Stereo";
        QTest::newRow("square") << AspectRatio::square << 30 << false << ExportQuality::hd
                                << "1080×1080 · 30p · Không nhạc";
    }

    // specsLine takes just the model, so no panel is built here.
    void specsLine() {
        QFETCH(AspectRatio, aspect);
        QFETCH(int, fps);
        QFETCH(bool, music);
        QFETCH(ExportQuality, quality);
        QFETCH(QString, line);
        LetteredTimeline timeline;
        AppModel& model = timeline.model();
        model.setAspect(aspect);
        model.setExportFPS(fps);
        model.setExportQuality(quality);
        // A URL is enough for the line to say "Stereo"; the test makes no such file.
        if (music) model.setMusic("file:///music/song.mp3");
        QCOMPARE(ViewerPanel::specsLine(model), line);
    }

    // Another preset brings its durations in one undo step; the current one keeps custom ones.
    void presetChoice() {
        LetteredTimeline timeline;
        AppModel& model = timeline.model();
        ViewerPanel viewer(model);
        model.setSlideDuration(7);
        // Time passes on the fixture's clock, without a real wait, between the duration edit and
        // the choice of a preset.
        timeline.fixture.clock.advance(std::chrono::seconds(2));
        // Counted after the duration edit, so the comparisons below measure the menu's actions
        // alone.
        const auto undoSteps = model.undoStack().size();
        QMenu& menu = *viewer.presetPopup()->menu();
        // Finds a menu item by the preset id in its data, not by its label, and gives null when
        // there is none. The cast on the last return keeps both returns of the lambda the same
        // type.
        const auto action = [&](const std::string& id) {
            for (QAction* item : menu.actions())
                if (item->data().toString() == QString::fromStdString(id)) return item;
            return static_cast<QAction*>(nullptr);
        };
        // Choosing the preset already in use must neither reset the 7 s to the preset's own
        // duration nor add an undo step.
        action(model.presetID())->trigger();
        QCOMPARE(model.slideDuration(), 7.0);
        QCOMPARE(model.undoStack().size(), undoSteps);

        // The expected duration comes from the engine's preset itself, so the test holds when that
        // preset is retuned.
        const auto travel = slideengine::Preset::named("travel");
        QVERIFY(travel);
        action("travel")->trigger();
        QCOMPARE(model.presetID(), std::string("travel"));
        QCOMPARE(model.slideDuration(), travel->slideDuration);
        QCOMPARE(model.undoStack().size(), undoSteps + 1);
        QVERIFY(action("travel")->isChecked());

        // An id that matches no item must leave the menu with nothing ticked, not with the
        // previous tick.
        model.setPresetID("no-such-preset");
        QVERIFY(std::none_of(menu.actions().begin(), menu.actions().end(),
                             [](QAction* a) { return a->isChecked(); }));
    }

    // The picture: fitted to the preview's aspect inside its padding; a click toggles play.
    void picture() {
        LetteredTimeline timeline;
        AppModel& model = timeline.model();
        ViewerPanel viewer(model);
        PlayerView& view = *viewer.playerView();
        view.resize(824, 424);
        // 824 x 424 less 12 px on each side leaves 800 x 400. At 16:9 a height of 400 needs about
        // 711 px of width, which fits, so the height decides and the picture is centred on x =
        // 412.
        QCOMPARE(view.pictureRect(), QRectF(412 - 400.0 * 16 / 9 / 2, 12, 400.0 * 16 / 9, 400));
        model.setPreviewAspect(9.0 / 16.0);
        QCOMPARE(view.pictureRect().height(), 400.0);
        // 400 * 9 / 16 = 225.
        QCOMPARE(view.pictureRect().width(), 225.0);

        QImage frame(16, 9, QImage::Format_RGBA8888);
        frame.fill(Qt::red);
        view.showFrame(frame, 1.0);
        // Compares the addresses of the pixel data, not the colours: a converted or deep-copied
        // frame would sit at another address.
        QCOMPARE(view.frame().constBits(), frame.constBits()); // the frame kept as it came
        // A null image clears the picture.
        view.showFrame(QImage(), 0);
        QVERIFY(view.frame().isNull());

        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(&view);
        QCOMPARE(access->text(QAccessible::Name), QStringLiteral("Khung xem trước"));
        QCOMPARE(access->actionInterface()->actionNames(), QStringList{QStringLiteral("Phát")});
        timeline.fixture.player.item = true;
        // (3, 3) lies in the padding, outside the picture, so the whole view answers to a click.
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(timeline.fixture.player.playCount, 1);
    }

    // A playing playhead only moves the bars: nothing is laid out again.
    void ticksLayOutNothing() {
        LetteredTimeline timeline;
        AppModel& model = timeline.model();
        ViewerPanel viewer(model);
        const int layouts = viewer.layoutCount();
        // Kept as an address: the model must still hand out the very same timeline after the
        // ticks, not an equal one built anew.
        const slideengine::Timeline* laidOut = &model.previewTimeline();
        const auto entries = laidOut->entries();
        QSignalSpy edits(&model, &AppModel::editStateModified);
        QSignalSpy shows(&model, &AppModel::previewKeyModified);
        // The times run from 0 to 29 / 30 * 31, about 29.97 s, so the playhead passes through all
        // five slides and the transitions between them.
        for (int tick = 0; tick < 30; ++tick) {
            timeline.fixture.player.time = tick / 30.0 * kTotal;
            timeline.fixture.player.tick();
        }
        QCOMPARE(viewer.layoutCount(), layouts);
        QCOMPARE(edits.count(), 0);
        QCOMPARE(shows.count(), 0);
        QCOMPARE(&model.previewTimeline(), laidOut);
        QCOMPARE(model.previewTimeline().entries(), entries);

        // An edit of the timing lays the show out again, once.
        model.setSlideDuration(2);
        QCOMPARE(viewer.layoutCount(), layouts + 1);
        // Five holds of 2 s and four transitions still at 1.5 s make 16 s.
        QCOMPARE(model.previewTimeline().totalDuration(), 5 * 2 + 4 * 1.5);
    }
};

QTEST_MAIN(ViewerTest)
#include "ViewerTest.moc"
