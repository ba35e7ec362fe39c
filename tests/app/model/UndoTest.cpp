// SPDX-License-Identifier: GPL-3.0-or-later
#include <QStandardPaths>
#include <QTest>

#include "engine/util/FileUrl.h"
#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace std::chrono_literals;
using namespace velmora;
using velmora::test::LetteredTimeline;
using velmora::test::ModelFixture;

class UndoTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Undo schedules autosaves; keep them out of the user's folder.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Changes closer together than 0.6 s are one step.
    void coalescesChangesThatFollowClosely_data() {
        QTest::addColumn<QList<int>>("gapsMs"); // before each change after the first
        QTest::addColumn<int>("steps");
        QTest::newRow("three changes 0.2 s apart") << QList<int>{200, 200} << 1;
        QTest::newRow("exactly 0.6 s apart") << QList<int>{600} << 1;
        QTest::newRow("0.61 s apart") << QList<int>{610} << 2;
        QTest::newRow("a long run of close changes") << QList<int>{500, 500, 500, 500, 500, 500} << 1;
        QTest::newRow("close, then a pause, then close") << QList<int>{100, 2000, 100} << 2;
    }
    void coalescesChangesThatFollowClosely() {
        QFETCH(QList<int>, gapsMs);
        QFETCH(int, steps);
        ModelFixture fixture;
        AppModel& model = fixture.model();
        const EditState before = model.editState();
        model.setSlideDuration(1.0);
        for (int i = 0; i < gapsMs.size(); ++i) {
            fixture.clock.advance(std::chrono::milliseconds(gapsMs[i]));
            model.setSlideDuration(2.0 + i);
        }
        QCOMPARE(int(model.undoStack().size()), steps);
        for (int i = 0; i < steps; ++i)
            model.undo();
        QCOMPARE(model.editState(), before);
        QVERIFY(model.undoStack().empty());
    }

    void keepsTwoHundredSteps() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        for (int i = 0; i < 201; ++i) {
            fixture.clock.advance(1s);
            model.setSeed(10 + std::uint64_t(i));
        }
        QCOMPARE(model.undoStack().size(), std::size_t(200));
        while (!model.undoStack().empty())
            model.undo();
        QCOMPARE(model.seed(), std::uint64_t(10)); // the state before the first change is gone
    }

    void redoesAndForgetsRedoOnANewEdit() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setSlideDuration(3.0);
        fixture.clock.advance(1s);
        model.setSlideDuration(4.0);
        model.undo();
        QCOMPARE(model.slideDuration(), 3.0);
        QCOMPARE(model.redoStack().size(), std::size_t(1));
        model.redo();
        QCOMPARE(model.slideDuration(), 4.0);
        model.undo();

        // The first change after an undo starts a step of its own, even at once, and clears redo.
        model.setTransitionDuration(0.5);
        QVERIFY(model.redoStack().empty());
        QCOMPARE(model.undoStack().size(), std::size_t(2));
        model.undo();
        QCOMPARE(model.transitionDuration(), 1.5);
        QCOMPARE(model.slideDuration(), 3.0);

        // A change coalesced into the top step clears redo as well.
        model.setTransitionDuration(0.7);
        model.undo();
        fixture.clock.advance(1s);
        model.setTransitionDuration(0.8);
        fixture.clock.advance(100ms);
        model.redo(); // nothing to redo
        QCOMPARE(model.transitionDuration(), 0.8);
    }

    void undoAndRedoOnEmptyStacksDoNothing() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        const EditState before = model.editState();
        model.undo();
        model.redo();
        QCOMPARE(model.editState(), before);
        QVERIFY(model.undoStack().empty() && model.redoStack().empty());
    }

    void undoKeepsOrClearsTheMusic() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        const std::string song = slideengine::fileUrlFromPath("/music/song.mp3");
        model.setMusic(song);
        model.setMusicDuration(42.0);
        fixture.clock.advance(1s);
        model.setFitMusic(true);
        fixture.clock.advance(1s);
        model.setSlideDuration(2.0);

        model.undo(); // same music file: not measured again
        QCOMPARE(model.musicDuration(), std::optional(42.0));
        QCOMPARE(model.fitMusic(), true);
        model.undo();
        model.undo(); // back to no music: fit-to-music goes off with it
        QVERIFY(!model.musicURL());
        QCOMPARE(model.fitMusic(), false);
        QVERIFY(!model.musicDuration());
    }

    void undoingAnAdditionSelectsTheSlideAtThePlayhead() {
        LetteredTimeline timeline("ABC");
        AppModel& model = timeline.model();
        timeline.fixture.clock.advance(1s);
        std::vector<SlideItem> items = model.items();
        items.push_back(SlideItem::make(test::photo("D.jpg")));
        model.setItems(items);
        model.setSelectedID(items.back().id);
        model.setSelectedIDs({items.back().id});
        // Inside the transition from B to C, past its midpoint.
        model.setCurrentTime(12.5);
        model.undo();
        QCOMPARE(timeline.order(), QStringLiteral("ABC"));
        QCOMPARE(timeline.primary(), QStringLiteral("C"));
        QCOMPARE(timeline.members(), QStringLiteral("C"));
    }

    void undoPrunesTheSelectionToSlidesThatRemain() {
        LetteredTimeline timeline("AB");
        AppModel& model = timeline.model();
        timeline.fixture.clock.advance(1s);
        std::vector<SlideItem> items = model.items();
        items.push_back(SlideItem::make(test::photo("C.jpg")));
        model.setItems(items);
        model.setSelectedID(items.back().id);
        model.setSelectedIDs({items.back().id, timeline.id(QStringLiteral("B"))});
        model.undo();
        QCOMPARE(timeline.primary(), QStringLiteral("B"));
        QCOMPARE(timeline.members(), QStringLiteral("B"));
    }

    void schedulesAutosavesForEveryChangeWhenEnabled() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setAutosaveEnabled(false);
        model.setSlideDuration(3.0);
        QCOMPARE(model.undoStack().size(), std::size_t(1)); // still recorded
        QCOMPARE(fixture.clock.pendingCount(), 0);
        model.setAutosaveEnabled(true);
        model.undo();
        QCOMPARE(fixture.clock.pendingCount(), 1); // an undo is saved too
    }

    // Applying a state whose only difference the setter takes away (fit-to-music without
    // music) changes nothing; the next real edit must still become a step.
    void aStateThatChangesNothingLeavesTheNextEditRecorded() {
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setFitMusic(true); // the toggle is on, but there is no music
        fixture.clock.advance(1s);
        model.setSlideDuration(3.0);
        fixture.clock.advance(1s);
        model.setFitMusic(false);
        QCOMPARE(model.undoStack().size(), std::size_t(3));

        model.undo(); // {fit on, no music, 3 s} is applied as fit off: no change at all
        QCOMPARE(model.fitMusic(), false);
        QCOMPARE(model.slideDuration(), 3.0);
        QCOMPARE(model.undoStack().size(), std::size_t(2));

        fixture.clock.advance(100ms);
        model.setSlideDuration(4.0);
        QCOMPARE(model.undoStack().size(), std::size_t(3));
        model.undo();
        QCOMPARE(model.slideDuration(), 3.0);
    }
};

QTEST_GUILESS_MAIN(UndoTest)
#include "UndoTest.moc"
