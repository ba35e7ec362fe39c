// SPDX-License-Identifier: GPL-3.0-or-later
// The previews of one transition and of one slide: the window each plays, the
// pause that ends it, and what stops that pause from coming.
#include <QTest>

#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::LetteredTimeline;

namespace {

// The things done one second into a running transition preview. The data table carries these
// values in a column of this type.
enum class Interruption { seek, toggleOffAndOn, newerSlidePreview };

// Plays on the hand-stepped clock and checks that the player pauses exactly
// pausesAfter seconds from now.
void expectPauseAfter(LetteredTimeline& timeline, double pausesAfter) {
    // Rounds to whole milliseconds instead of cutting off, as a product that falls just below a
    // whole number would otherwise lose one.
    const auto due = std::chrono::milliseconds(std::llround(pausesAfter * 1000));
    QCOMPARE(timeline.fixture.player.rate(), 1.0);
    // Stops 1 ms short, where the player must still run, and then takes the last step. For 5.0 s
    // that is 4999 ms and 1 ms, so a pause that comes early fails as surely as one that comes
    // late.
    timeline.fixture.clock.advance(due - 1ms);
    QCOMPARE(timeline.fixture.player.rate(), 1.0);
    timeline.fixture.clock.advance(1ms);
    QCOMPARE(timeline.fixture.player.rate(), 0.0);
}

} // namespace

// Lets the enum be stored in a QVariant, which addColumn and QFETCH rely on. The macro has to
// stand at global scope, hence after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Interruption)

// Five slides of the wedding preset: holds of 5 s and transitions of 1.5 s, so slide i
// holds from 6.5 * i s to 6.5 * i + 5 s.
class PlaybackRulesTest : public QObject {
    Q_OBJECT

  private slots:
    void previewsATransitionWindow_data() {
        QTest::addColumn<double>("firstHold"); // 0: the preset's
        QTest::addColumn<double>("firstTransition");
        QTest::addColumn<int>("index");
        QTest::addColumn<double>("start"); // < 0: nothing happens
        QTest::addColumn<double>("length");
        // The window runs from 0.6 s before the transition to 0.6 s after it. Here the hold ends
        // at 1.0, so it starts at 0.4 and lasts 0.6 + 0.3 + 0.6 = 1.5 s.
        QTest::newRow("slide 0 holding 1 s, 0.3 s transition") << 1.0 << 0.3 << 0 << 0.4 << 1.5;
        // 0.4 - 0.6 would be negative, so the start is held at 0. The length stays 1.5 s and is
        // not shortened by the part cut off.
        QTest::newRow("slide 0 holding 0.4 s starts at 0") << 0.4 << 0.3 << 0 << 0.0 << 1.5;
        // Slide 2 holds until 6.5 * 2 + 5 = 18.0 s. The window opens at 17.4 and lasts 0.6 + 1.5 +
        // 0.6 = 2.7 s.
        QTest::newRow("slide 2 of the preset") << 0.0 << 0.0 << 2 << 17.4 << 2.7;
        QTest::newRow("the last slide has no outgoing transition") << 0.0 << 0.0 << 4 << -1.0 << 0.0;
        QTest::newRow("past the timeline") << 0.0 << 0.0 << 5 << -1.0 << 0.0;
        QTest::newRow("negative index") << 0.0 << 0.0 << -1 << -1.0 << 0.0;
    }
    void previewsATransitionWindow() {
        QFETCH(double, firstHold);
        QFETCH(double, firstTransition);
        QFETCH(int, index);
        QFETCH(double, start);
        QFETCH(double, length);
        LetteredTimeline timeline("ABCDE");
        if (firstHold > 0) {
            timeline.model().update(timeline.id(QStringLiteral("A")), [&](SlideItem& item) {
                item.duration = firstHold;
                item.transitionDuration = firstTransition;
            });
        }
        auto& player = timeline.fixture.player;
        // Gives the player something to play. The seeks are then cleared, so the list checked
        // below holds just what the preview asked for.
        player.item = true;
        player.seeks.clear();
        timeline.model().previewTransition(index);
        if (start < 0) {
            // An index without an outgoing transition must leave the player alone altogether: no
            // seek and no start.
            QVERIFY(player.seeks.isEmpty());
            QCOMPARE(player.playCount, 0);
            return;
        }
        QCOMPARE(player.seeks, QList<double>{start});
        QCOMPARE(timeline.model().currentTime(), start);
        expectPauseAfter(timeline, length);
    }

    // This window is the hold alone, without the transition that follows. The last slide therefore
    // has one too, from 6.5 * 4 = 26.0 s, although it has no transition to preview.
    void previewsASlideHold_data() {
        QTest::addColumn<QString>("letter");
        QTest::addColumn<double>("start"); // < 0: nothing happens
        QTest::addColumn<double>("length");
        QTest::newRow("second slide") << "B" << 6.5 << 5.0;
        QTest::newRow("last slide") << "E" << 26.0 << 5.0;
        QTest::newRow("an id not on the timeline") << "X" << -1.0 << 0.0;
    }
    void previewsASlideHold() {
        QFETCH(QString, letter);
        QFETCH(double, start);
        QFETCH(double, length);
        LetteredTimeline timeline("ABCDE");
        auto& player = timeline.fixture.player;
        player.item = true;
        player.seeks.clear();
        timeline.model().previewSlide(timeline.id(letter));
        if (start < 0) {
            QVERIFY(player.seeks.isEmpty());
            QCOMPARE(player.playCount, 0);
            return;
        }
        QCOMPARE(player.seeks, QList<double>{start});
        expectPauseAfter(timeline, length);
    }

    void anInterruptionStopsTheAutomaticPause_data() {
        QTest::addColumn<Interruption>("interruption");
        QTest::addColumn<double>("pausesAfter"); // < 0: plays on
        QTest::newRow("a seek") << Interruption::seek << -1.0;
        QTest::newRow("toggling off and on") << Interruption::toggleOffAndOn << -1.0;
        // The older window would have ended 1.7 s later; only the newer one's end pauses.
        QTest::newRow("a newer slide preview") << Interruption::newerSlidePreview << 5.0;
    }
    void anInterruptionStopsTheAutomaticPause() {
        QFETCH(Interruption, interruption);
        QFETCH(double, pausesAfter);
        LetteredTimeline timeline("ABCDE");
        auto& player = timeline.fixture.player;
        player.item = true;
        timeline.model().previewTransition(2); // pauses after 2.7 s
        // One second of the 2.7 s has passed, so the pause still pending is due in 1.7 s. Each
        // interruption has to strike before that.
        timeline.fixture.clock.advance(1s);
        switch (interruption) {
        case Interruption::seek:
            timeline.model().seek(20.0);
            break;
        case Interruption::toggleOffAndOn:
            timeline.model().togglePlay();
            // Confirms that the first toggle really paused. The second starts ordinary playback,
            // which must not inherit the end of the preview.
            QCOMPARE(player.rate(), 0.0);
            timeline.model().togglePlay();
            break;
        case Interruption::newerSlidePreview:
            // The new window lasts 5 s from now. If the old pause still came after 1.7 s, the
            // check just before the end would find the player stopped.
            timeline.model().previewSlide(timeline.id(QStringLiteral("A")));
            break;
        }
        if (pausesAfter < 0) {
            // 10 s goes well past the 1.7 s that were left, so a pause that was not cancelled
            // would have come by now.
            timeline.fixture.clock.advance(10s);
            QCOMPARE(player.rate(), 1.0);
        } else {
            expectPauseAfter(timeline, pausesAfter);
        }
    }
};

// Time moves only when a case advances the fixture's clock, so no case waits in real time.
QTEST_GUILESS_MAIN(PlaybackRulesTest)
#include "PlaybackRulesTest.moc"
