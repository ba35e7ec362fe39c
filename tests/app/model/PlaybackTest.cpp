// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using velmora::test::LetteredTimeline;

// Five slides of the wedding preset: holds of 5 s and transitions of 1.5 s, so slide i
// starts at 6.5 * i s and the show lasts 31 s.
class PlaybackTest : public QObject {
    Q_OBJECT

  private slots:
    void seeksToASlide_data() {
        QTest::addColumn<double>("firstHold");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("expected"); // < 0: no seek
        // The first slide is entered a little way into its hold, at 1.0 s for a 5 s hold. The 0.6
        // s hold of the next row gives 0.3, its middle, so the target stays inside a short hold.
        // Later slides are entered where the hold begins: 6.5 * 3 = 19.5.
        QTest::newRow("first slide, long hold") << 5.0 << 0 << 1.0;
        QTest::newRow("first slide, short hold") << 0.6 << 0 << 0.3;
        QTest::newRow("slide 3 starts its hold") << 5.0 << 3 << 19.5;
        QTest::newRow("past the last slide") << 5.0 << 5 << -1.0;
        QTest::newRow("negative index") << 5.0 << -1 << -1.0;
    }
    void seeksToASlide() {
        QFETCH(double, firstHold);
        QFETCH(int, index);
        QFETCH(double, expected);
        LetteredTimeline timeline("ABCDE");
        // Changing A's hold moves every later slide, so the times expected for the other indices
        // count on 5.0, the preset's own value.
        timeline.model().update(timeline.id(QStringLiteral("A")),
                                [&](SlideItem& item) { item.duration = firstHold; });
        timeline.model().seekToSlide(index);
        // The list is compared whole and was not cleared, so updating the slide must not seek by
        // itself.
        QCOMPARE(timeline.fixture.player.seeks, expected < 0 ? QList<double>{} : QList<double>{expected});
        if (expected >= 0) QCOMPARE(timeline.model().currentTime(), expected);
    }

    void stepsToTheNeighbouringSlide_data() {
        QTest::addColumn<double>("time");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<double>("seekTo");
        // Slide 2 holds until 18.0 and the transition ends at 19.5, so its middle is 18.75. At
        // 18.5 the playhead still counts as on slide 2 and a step leads to D; at 19.0 it counts as
        // on slide 3 and leads to E.
        QTest::newRow("first half of the transition from 2 to 3") << 18.5 << 1 << "D" << 19.5;
        QTest::newRow("second half of the transition from 2 to 3") << 19.0 << 1 << "E" << 26.0;
        QTest::newRow("back from slide 1") << 7.0 << -1 << "A" << 1.0;
        // At either end of the show the step stays on the same slide but still selects it and
        // seeks to it, so the playhead moves even though the slide does not change.
        QTest::newRow("back from slide 0 stays") << 2.0 << -1 << "A" << 1.0;
        QTest::newRow("on from the last slide stays") << 30.0 << 1 << "E" << 26.0;
        // 99 s is past the 31 s of the show and counts as slide 4, so one step back gives slide 3
        // at 19.5.
        QTest::newRow("beyond the end counts as the end") << 99.0 << -1 << "D" << 19.5;
    }
    void stepsToTheNeighbouringSlide() {
        QFETCH(double, time);
        QFETCH(int, step);
        QFETCH(QString, selected);
        QFETCH(double, seekTo);
        LetteredTimeline timeline("ABCDE");
        // Moves the model's playhead without a seek on the player; the single seek expected below
        // belongs to the step.
        timeline.model().setCurrentTime(time);
        timeline.model().stepSlide(step);
        QCOMPARE(timeline.primary(), selected);
        // The same letter for the primary slide and for all members means that the step leaves one
        // slide selected.
        QCOMPARE(timeline.members(), selected);
        QCOMPARE(timeline.fixture.player.seeks, QList<double>{seekTo});
    }

    void stepOnAnEmptyTimelineDoesNothing() {
        LetteredTimeline timeline("");
        timeline.model().stepSlide(1);
        QVERIFY(!timeline.model().selectedID());
        QVERIFY(timeline.fixture.player.seeks.isEmpty());
    }

    void togglesPlayback_data() {
        QTest::addColumn<bool>("hasItem");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<double>("time");
        QTest::addColumn<bool>("seeksToStart");
        QTest::addColumn<bool>("playingAfter");
        // The show lasts 31 s. With 0.1 s left playback goes on from the playhead, while with 0.03
        // s left in the next row it starts over from 0, as it does past the end.
        QTest::newRow("plays from the playhead") << true << false << 30.9 << false << true;
        QTest::newRow("restarts at the end") << true << false << 30.97 << true << true;
        QTest::newRow("restarts past the end") << true << false << 40.0 << true << true;
        QTest::newRow("pauses") << true << true << 12.0 << false << false;
        QTest::newRow("nothing without an item") << false << false << 12.0 << false << false;
    }
    void togglesPlayback() {
        QFETCH(bool, hasItem);
        QFETCH(bool, playing);
        QFETCH(double, time);
        QFETCH(bool, seeksToStart);
        QFETCH(bool, playingAfter);
        LetteredTimeline timeline("ABCDE");
        auto& player = timeline.fixture.player;
        // The player's state is set directly rather than by calling play, so a row can begin with
        // any mix of item and rate.
        player.item = hasItem;
        player.playRate = playing ? 1.0 : 0.0;
        timeline.model().setCurrentTime(time);
        timeline.model().togglePlay();
        // The list stays empty when playback resumes or pauses; starting over is the one case that
        // seeks, to 0.0.
        QCOMPARE(player.seeks, seeksToStart ? QList<double>{0.0} : QList<double>{});
        QCOMPARE(player.playRate > 0, playingAfter);
    }

    void seeksExactlyOnTheMediaTimeScale() {
        LetteredTimeline timeline("AB");
        // 1.0004 * 600 = 600.24, which becomes 600 units and reaches the player as 1.0 s.
        timeline.model().seek(1.0004);
        timeline.model().seek(-2.0);
        // The playhead keeps what was asked; the player gets times at 1/600 s, never below 0.
        QCOMPARE(timeline.model().currentTime(), -2.0);
        QCOMPARE(timeline.fixture.player.seeks, (QList<double>{1.0, 0.0}));
    }
};

// The cases need an event loop at most and no window, so a core application is enough.
QTEST_GUILESS_MAIN(PlaybackTest)
#include "PlaybackTest.moc"
