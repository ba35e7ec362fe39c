// SPDX-License-Identifier: GPL-3.0-or-later
#include <QTest>

#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using slideengine::Uuid;
using velmora::test::LetteredTimeline;

// Drives the selection methods of the app model through a LetteredTimeline, which names slides by
// letters so that a selection reads as a short string. In the table-driven tests Qt Test runs the
// slot ending in _data first, then calls its partner once per row, and QFETCH picks the columns up
// by name. Tests build their own timeline, so no selection carries over from one row to the next.
// What gets checked is the primary slide, the set around it, the inspector page and the seeks the
// fixture's player recorded.
class SelectionTest : public QObject {
    Q_OBJECT

  private slots:
    // In the letter columns "" stands for no slide and X for an id that is not on the timeline.
    // The values of a row must follow the order in which the columns are added here.
    void changesTheSelectionOnAClick_data() {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("clicked");
        QTest::addColumn<bool>("toggle");
        QTest::addColumn<bool>("range");
        QTest::addColumn<QString>("expectedPrimary");
        QTest::addColumn<QString>("expectedSet");
        QTest::addColumn<bool>("slideTab"); // the inspector switched to the slide page
        QTest::addColumn<double>("seekTo"); // < 0: no seek

        // The primary is the anchor. It stays A after the click, so a further range click would
        // again be measured from A and not from D.
        QTest::newRow("range forward keeps the anchor") << "A"
                                                        << "A"
                                                        << "D" << false << true << "A"
                                                        << "ABCD" << true << -1.0;
        // A range replaces the set and does not add to it: from ABCD a click on B leaves A to B,
        // and C and D drop out.
        QTest::newRow("range shrinks back") << "A"
                                            << "ABCD"
                                            << "B" << false << true << "A"
                                            << "AB" << true << -1.0;
        // The run is taken between the two slides whichever comes first, so anchor D and click B
        // give BCD with D still primary.
        QTest::newRow("range before the anchor") << "D"
                                                 << "D"
                                                 << "B" << false << true << "D"
                                                 << "BCD" << true << -1.0;
        // Without an anchor there is no run to take, so the clicked slide is selected alone.
        // Unlike a plain click on C, this does not seek.
        QTest::newRow("range with nothing selected") << ""
                                                     << ""
                                                     << "C" << false << true << "C"
                                                     << "C" << true << -1.0;
        // An anchor that cannot be found counts as none. X leaves the set too, so the stale id
        // does not survive the click.
        QTest::newRow("range from an anchor off the timeline") << "X"
                                                               << "X"
                                                               << "C" << false << true << "C"
                                                               << "C" << true << -1.0;
        // The other end may be missing as well. The clicked id then becomes the whole selection,
        // even though no slide on the timeline has it.
        QTest::newRow("range to a slide off the timeline") << "A"
                                                           << "A"
                                                           << "X" << false << true << "X"
                                                           << "X" << true << -1.0;
        // The added slide takes over as primary, so a range click after this one would start from
        // C, not A.
        QTest::newRow("toggle adds and becomes primary") << "A"
                                                         << "A"
                                                         << "C" << true << false << "C"
                                                         << "AC" << true << -1.0;
        // Taking A out leaves primary C alone, and the inspector stays on the project page: in
        // these rows a toggle that removes does not switch it.
        QTest::newRow("toggle removes a non-primary") << "C"
                                                      << "AC"
                                                      << "A" << true << false << "C"
                                                      << "C" << false << -1.0;
        // The primary must not point at a slide that has left the set, so a remaining member takes
        // over: ACE without C leaves AE, and A becomes primary.
        QTest::newRow("toggle removes the primary") << "C"
                                                    << "ACE"
                                                    << "C" << true << false << "A"
                                                    << "AE" << false << -1.0;
        // With no member left to take over, the primary is cleared together with the set.
        QTest::newRow("toggle removes the only one") << "C"
                                                     << "C"
                                                     << "C" << true << false << ""
                                                     << "" << false << -1.0;
        // A toggle alone would have given AC with C as primary. The range wins, so B is included
        // and A stays the anchor.
        QTest::newRow("both keys: range first") << "A"
                                                << "A"
                                                << "C" << true << true << "A"
                                                << "ABC" << true << -1.0;
        // With nothing to measure a range from, C is added to the empty set and becomes primary.
        QTest::newRow("both keys without an anchor: toggle") << ""
                                                             << ""
                                                             << "C" << true << true << "C"
                                                             << "C" << true << -1.0;
        // Holds of 5 s and transitions of 1.5 s: slide C starts at 13 s, slide A is sought at 1 s.
        QTest::newRow("plain click seeks to the slide") << "A"
                                                        << "AB"
                                                        << "C" << false << false << "C"
                                                        << "C" << true << 13.0;
        // The first slide is sought at 1 s, not at 0 s, so the expected time is not simply index
        // times 6.5 s.
        QTest::newRow("plain click on the first slide") << ""
                                                        << ""
                                                        << "A" << false << false << "A"
                                                        << "A" << true << 1.0;
        // The selection and the inspector page still change, but an id without a place on the
        // timeline has no start time, so there is no seek.
        QTest::newRow("plain click off the timeline") << "A"
                                                      << "A"
                                                      << "X" << false << false << "X"
                                                      << "X" << true << -1.0;
    }
    void changesTheSelectionOnAClick() {
        QFETCH(QString, primary);
        QFETCH(QString, set);
        QFETCH(QString, clicked);
        QFETCH(bool, toggle);
        QFETCH(bool, range);
        QFETCH(QString, expectedPrimary);
        QFETCH(QString, expectedSet);
        QFETCH(bool, slideTab);
        QFETCH(double, seekTo);

        LetteredTimeline timeline;
        timeline.select(primary, set);
        // Starts from the project page, so that a switch to the slide page can be told from a page
        // that was already open.
        timeline.model().setInspectorTab(InspectorTab::project);
        // Both counts are taken after the set-up, so the comparisons at the end see only what the
        // click did.
        const int generation = timeline.model().previewGeneration();
        const std::size_t undoSteps = timeline.model().undoStack().size();
        // Drops any seek recorded during the set-up. This has to come after select() and before
        // the click.
        timeline.fixture.player.seeks.clear();

        // The second argument allows the seek; plainClickWithoutSeekStaysPut passes false there.
        timeline.model().select(timeline.id(clicked), true, toggle, range);

        QCOMPARE(timeline.primary(), expectedPrimary);
        QCOMPARE(timeline.members(), expectedSet);
        QCOMPARE(timeline.model().inspectorTab(), slideTab ? InspectorTab::slide : InspectorTab::project);
        if (seekTo < 0) {
            QVERIFY(timeline.fixture.player.seeks.isEmpty());
        } else {
            // Comparing the whole list also proves that there was exactly one seek, and the
            // model's own time must agree with it.
            QCOMPARE(timeline.fixture.player.seeks, QList<double>{seekTo});
            QCOMPARE(timeline.model().currentTime(), seekTo);
        }
        // The selection is no edit: no undo step, no new preview.
        QCOMPARE(timeline.model().undoStack().size(), undoSteps);
        QCOMPARE(timeline.model().previewGeneration(), generation);
    }

    // Neither key is held, so D is selected as by a plain click, but with the seek argument false
    // the player is left alone.
    void plainClickWithoutSeekStaysPut() {
        LetteredTimeline timeline;
        timeline.model().select(timeline.id(QStringLiteral("D")), false, false, false);
        QCOMPARE(timeline.primary(), QStringLiteral("D"));
        QVERIFY(timeline.fixture.player.seeks.isEmpty());
    }

    void listsEditTargetsInTimelineOrder_data() {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("targets");
        // The set is given as CA on purpose: the result must follow the timeline, not the order of
        // selecting.
        QTest::newRow("the set, in timeline order") << "C"
                                                    << "CA"
                                                    << "AC";
        QTest::newRow("an empty set falls back to the primary") << "B"
                                                                << ""
                                                                << "B";
        QTest::newRow("nothing selected") << ""
                                          << ""
                                          << "";
        // X is primary and in the set, yet only B and D have slides to edit, and they come out in
        // timeline order.
        QTest::newRow("ids off the timeline are left out") << "X"
                                                           << "XDB"
                                                           << "BD";
        // The fallback to the primary is filtered too, so a stale primary gives no targets.
        QTest::newRow("a primary off the timeline") << "X"
                                                    << ""
                                                    << "";
    }
    void listsEditTargetsInTimelineOrder() {
        QFETCH(QString, primary);
        QFETCH(QString, set);
        QFETCH(QString, targets);
        LetteredTimeline timeline;
        timeline.select(primary, set);
        QString letters;
        // Joining the letters lets one comparison check both which slides are targets and their
        // order.
        for (const auto& id : timeline.model().editTargets())
            letters += timeline.letterOf(id);
        QCOMPARE(letters, targets);
    }

    void selectsAll_data() {
        QTest::addColumn<QString>("slides");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("expectedPrimary");
        QTest::addColumn<bool>("slideTab");
        // With no slide to select, the inspector must be on the project page afterwards.
        QTest::newRow("empty timeline") << ""
                                        << ""
                                        << "" << false;
        QTest::newRow("keeps the primary") << "ABC"
                                           << "C"
                                           << "C" << true;
        QTest::newRow("first slide when there is none") << "ABC"
                                                        << ""
                                                        << "A" << true;
        // The primary may lie outside the set: X stays primary while the members are ABC.
        QTest::newRow("keeps a primary off the timeline") << "ABC"
                                                          << "X"
                                                          << "X" << true;
    }
    void selectsAll() {
        QFETCH(QString, slides);
        QFETCH(QString, primary);
        QFETCH(QString, expectedPrimary);
        QFETCH(bool, slideTab);
        LetteredTimeline timeline(slides.toStdString());
        // The set starts empty, so the members compared below can only come from selectAll().
        timeline.select(primary, QString());
        timeline.model().selectAll();
        QCOMPARE(timeline.primary(), expectedPrimary);
        QCOMPARE(timeline.members(), slides);
        QCOMPARE(timeline.model().inspectorTab(), slideTab ? InspectorTab::slide : InspectorTab::project);
        QVERIFY(timeline.fixture.player.seeks.isEmpty());
    }

    // The index is looked up from the primary's id and is empty both without a selection and when
    // the id has no slide.
    void selectedIndexFollowsThePrimary() {
        LetteredTimeline timeline;
        QVERIFY(!timeline.model().selectedIndex());
        timeline.select(QStringLiteral("C"), QStringLiteral("C"));
        // The fallback of -1 makes a missing index fail the comparison instead of reading an empty
        // optional.
        QCOMPARE(timeline.model().selectedIndex().value_or(-1), 2);
        // Gone from the timeline without the selection being repaired.
        std::vector<SlideItem> items = timeline.model().items();
        // Index 2 is C, the primary. The edit is made on a copy and reaches the model only through
        // setItems().
        items.erase(items.begin() + 2);
        timeline.model().setItems(items);
        QVERIFY(!timeline.model().selectedIndex());
    }
};

// Runs the tests without a GUI application. The moc file has to be included below because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SelectionTest)
#include "SelectionTest.moc"
