// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

#include "engine/image/ImageOrder.h"
#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using slideengine::TransitionKind;
using slideengine::Uuid;
using velmora::test::LetteredTimeline;
using velmora::test::ModelFixture;

namespace {

// The letters of the slides whose motion is no longer automatic.
QString changedSlides(LetteredTimeline& timeline) {
    // Walks the items and not the selection, so the letters come out in timeline order and a slide
    // changed by mistake shows up too. It works only where slides start with automatic motion.
    QString letters;
    for (const auto& item : timeline.model().items())
        if (item.motion != MotionChoice::automatic) letters += timeline.letterOf(item.id);
    return letters;
}

} // namespace

// Checks the edits that change the slides themselves: moving, removing, sorting and changing
// settings, for one slide, the selection or the whole timeline. Signal spies count the
// notifications, because an edit has to be reported once however many slides it touches, and not
// at all when it alters nothing. The spies are created after the set-up, so its own signals are
// not counted.
class SlideEditingTest : public QObject {
    Q_OBJECT

  private slots:
    void movesOneSlideBeforeAnother_data() {
        QTest::addColumn<QString>("moved");
        QTest::addColumn<QString>("before"); // "" for none
        QTest::addColumn<QString>("expected");
        // D leaves the end and takes the place just ahead of B, which moves back by one: ABCD
        // becomes ADBC.
        QTest::newRow("D before B") << "D"
                                    << "B"
                                    << "ADBC";
        // No target means the end of the timeline, the one place that cannot be named by a slide
        // that follows.
        QTest::newRow("A to the end") << "A"
                                      << ""
                                      << "BCDA";
        // B already stands right before C. The order comes out the same, so no edit may be
        // reported.
        QTest::newRow("B before C stays") << "B"
                                          << "C"
                                          << "ABCD";
        // A target that is not found is treated like no target, so the slide is still moved, to
        // the end.
        QTest::newRow("target off the timeline goes to the end") << "B"
                                                                 << "X"
                                                                 << "ACDB";
        // B cannot stand before itself. It goes to the end as with a missing target, so this is a
        // real change and not a no-op.
        QTest::newRow("before itself goes to the end") << "B"
                                                       << "B"
                                                       << "ACDB";
        // Here the slide to move is the one missing, and then a valid target does not help:
        // nothing moves and nothing is reported.
        QTest::newRow("moved id off the timeline changes nothing") << "X"
                                                                   << "A"
                                                                   << "ABCD";
    }
    void movesOneSlideBeforeAnother() {
        QFETCH(QString, moved);
        QFETCH(QString, before);
        QFETCH(QString, expected);
        LetteredTimeline timeline("ABCD");
        // The set holds B, which several rows move, and C, which they shift, so the checks below
        // show that the selection keeps to ids and not to positions.
        timeline.select(QStringLiteral("C"), QStringLiteral("BC"));
        QSignalSpy edits(&timeline.model(), &AppModel::editStateModified);
        timeline.model().move(timeline.id(moved), timeline.optionalId(before));
        QCOMPARE(timeline.order(), expected);
        // The expected order decides the count: rows that end in ABCD again must stay silent, the
        // others report one edit.
        QCOMPARE(edits.count(), expected == QLatin1String("ABCD") ? 0 : 1);
        // Ids follow their slides; the selection is untouched.
        QCOMPARE(timeline.primary(), QStringLiteral("C"));
        QCOMPARE(timeline.members(), QStringLiteral("BC"));
    }

    // The step counts places from the primary's own place, negative towards the start. A step that
    // would leave the timeline does nothing, without clamping or wrapping round.
    void movesThePrimaryByASwap_data() {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<double>("seekTo"); // < 0: none
        // Holds of 5 s and transitions of 1.5 s: slide 0 is sought at 1 s, slide 2 at 13 s.
        QTest::newRow("B one back") << "B" << -1 << "BAC" << 1.0;
        // Index 0 with step -1 has no slide to swap with, so the order stays and there is no seek.
        QTest::newRow("A cannot go back") << "A" << -1 << "ABC" << -1.0;
        QTest::newRow("C cannot go on") << "C" << 1 << "ABC" << -1.0;
        // This is an exchange and not an insertion: moving A two places by insertion would give
        // BCA, whereas the swap leaves B in the middle. The seek goes to A's new place, index 2,
        // at 2 × (5 + 1.5) = 13 s.
        QTest::newRow("two places exchange A and C") << "A" << 2 << "CBA" << 13.0;
        QTest::newRow("no primary") << "" << 1 << "ABC" << -1.0;
        // X has no index to count the step from, so nothing moves, and X stays primary.
        QTest::newRow("a primary off the timeline") << "X" << 1 << "ABC" << -1.0;
    }
    void movesThePrimaryByASwap() {
        QFETCH(QString, primary);
        QFETCH(int, step);
        QFETCH(QString, expected);
        QFETCH(double, seekTo);
        LetteredTimeline timeline("ABC");
        // All three slides are in the set, which shows that only the primary is moved and not the
        // whole selection.
        timeline.select(primary, QStringLiteral("ABC"));
        timeline.model().moveSelected(step);
        QCOMPARE(timeline.order(), expected);
        // The recorded seeks are not cleared first, so the list must hold the seek of the move and
        // nothing from the set-up.
        QCOMPARE(timeline.fixture.player.seeks, seekTo < 0 ? QList<double>{} : QList<double>{seekTo});
        QCOMPARE(timeline.primary(), primary);
    }

    // After a removal the new primary is the slide that now stands where the first removed one
    // was.
    void removesTheSelectedSlides_data() {
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("expectedPrimary");
        // B was the first one removed, at index 1. The remaining slides are ACE, and index 1 there
        // is C.
        QTest::newRow("selects the slide in the first removed place") << "B"
                                                                      << "BD"
                                                                      << "ACE"
                                                                      << "C";
        // D was at index 3, but only ABC remain, with 2 as the last index, so the choice falls
        // back to C.
        QTest::newRow("clamps to the last slide") << "E"
                                                  << "DE"
                                                  << "ABC"
                                                  << "C";
        // No slide is left to select, so the primary and the set both end up empty.
        QTest::newRow("everything") << "A"
                                    << "ABCDE"
                                    << ""
                                    << "";
        // Only C goes, at index 2, and in ABDE that place belongs to D.
        QTest::newRow("an empty set removes the primary") << "C"
                                                          << ""
                                                          << "ABDE"
                                                          << "D";
        // Nothing matched, so the selection is not repaired either: X stays primary and stays in
        // the set.
        QTest::newRow("ids off the timeline change nothing") << "X"
                                                             << "X"
                                                             << "ABCDE"
                                                             << "X";
        QTest::newRow("nothing selected") << ""
                                          << ""
                                          << "ABCDE"
                                          << "";
    }
    void removesTheSelectedSlides() {
        QFETCH(QString, primary);
        QFETCH(QString, set);
        QFETCH(QString, expected);
        QFETCH(QString, expectedPrimary);
        LetteredTimeline timeline("ABCDE");
        timeline.select(primary, set);
        timeline.model().removeSelected();
        QCOMPARE(timeline.order(), expected);
        QCOMPARE(timeline.primary(), expectedPrimary);
        // Tells the rows that removed something from those that did not, as the set is expected to
        // behave differently in the two cases.
        const bool changed = expected != QLatin1String("ABCDE");
        // After a removal the new primary is the only member. Without one, the set is what it was
        // before.
        QCOMPARE(timeline.members(), changed ? expectedPrimary : set);
        // A new slide is selected, but the playhead is not sent to it.
        QVERIFY(timeline.fixture.player.seeks.isEmpty());
    }

    void removesEverything() {
        LetteredTimeline timeline("ABC");
        timeline.select(QStringLiteral("B"), QStringLiteral("AB"));
        timeline.model().removeAll();
        QVERIFY(timeline.model().items().empty());
        // The primary and the set are held separately, so both have to be checked for leftover
        // ids.
        QVERIFY(!timeline.model().selectedID());
        QVERIFY(timeline.model().selectedIDs().empty());
        timeline.model().removeAll(); // on an empty timeline too
        QVERIFY(timeline.model().items().empty());
    }

    // Every batch edit is one change however many slides it touches.
    void editsTheTargetsAsOneChange_data() {
        // The last column lists the slides whose motion should have changed, in timeline order, as
        // changedSlides() returns them.
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("set");
        QTest::addColumn<QString>("changed");
        QTest::newRow("the set") << "A"
                                 << "AC"
                                 << "AC";
        QTest::newRow("every slide") << "A"
                                     << "ABCDE"
                                     << "ABCDE";
        // The targets are chosen as for editTargets(): an empty set falls back to the primary, so
        // only B is changed.
        QTest::newRow("the primary when the set is empty") << "B"
                                                           << ""
                                                           << "B";
        QTest::newRow("no selection changes nothing") << ""
                                                      << ""
                                                      << "";
        // The callback has no slide to work on, so neither a signal nor a new preview may follow.
        QTest::newRow("stale ids change nothing") << "X"
                                                  << "X"
                                                  << "";
    }
    void editsTheTargetsAsOneChange() {
        QFETCH(QString, primary);
        QFETCH(QString, set);
        QFETCH(QString, changed);
        LetteredTimeline timeline("ABCDE");
        timeline.select(primary, set);
        QSignalSpy edits(&timeline.model(), &AppModel::editStateModified);
        QSignalSpy items(&timeline.model(), &AppModel::itemsChanged);
        const int generation = timeline.model().previewGeneration();
        // Three fields are set on each target. For the row with five slides that is fifteen
        // assignments, which must still count as one change.
        timeline.model().updateSelected([](SlideItem& item) {
            item.motion = MotionChoice::zoomIn;
            item.layout = LayoutChoice::fit;
            item.duration = 2.0;
        });
        QCOMPARE(changedSlides(timeline), changed);
        // One when at least one slide changed, else zero. The number of slides does not enter into
        // it.
        const int expected = changed.isEmpty() ? 0 : 1;
        QCOMPARE(edits.count(), expected);
        QCOMPARE(items.count(), expected);
        // The generation goes up by one for the whole batch, so a large selection does not ask for
        // a preview per slide.
        QCOMPARE(timeline.model().previewGeneration(), generation + expected);
    }

    // An edit of every slide, whatever is selected, is one change; a change that
    // alters nothing, or an empty timeline, notifies nothing.
    void editsEverySlideAsOneChange_data() {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("set");
        QTest::addColumn<bool>("alreadyThere");
        QTest::addColumn<QString>("changed");
        QTest::newRow("every slide, nothing selected") << "ABCDE"
                                                       << "" << false << "ABCDE";
        // The selection must not narrow this edit: with only B selected, all five slides change,
        // unlike with updateSelected().
        QTest::newRow("every slide, one selected") << "ABCDE"
                                                   << "B" << false << "ABCDE";
        // The slides do end up changed, by the first pass, so this column holds ABC although the
        // pass under test must report nothing.
        QTest::newRow("a change already made") << "ABC"
                                               << "" << true << "ABC";
        QTest::newRow("an empty timeline") << ""
                                           << "" << false << "";
    }
    void editsEverySlideAsOneChange() {
        QFETCH(QString, letters);
        QFETCH(QString, set);
        QFETCH(bool, alreadyThere);
        QFETCH(QString, changed);
        LetteredTimeline timeline(letters.toStdString());
        // The same string serves as primary and as set, so rows can use one letter at most.
        timeline.select(set, set);
        const auto zoomIn = [](SlideItem& item) { item.motion = MotionChoice::zoomIn; };
        // Makes the change once before the spies exist, so that they see only the repeated call.
        if (alreadyThere) timeline.model().updateAll(zoomIn);
        timeline.fixture.clock.advance(std::chrono::milliseconds(5000));
        // A snapshot from just before the edit under test, which the undo at the end has to bring
        // back.
        const auto before = timeline.model().items();
        QSignalSpy edits(&timeline.model(), &AppModel::editStateModified);
        QSignalSpy rebuilt(&timeline.model(), &AppModel::previewKeyModified);
        timeline.model().updateAll(zoomIn);
        QCOMPARE(changedSlides(timeline), changed);
        // The condition of ?: is the whole ||, so either an empty timeline or a change already
        // made gives zero.
        const int expected = changed.isEmpty() || alreadyThere ? 0 : 1;
        QCOMPARE(edits.count(), expected);
        QCOMPARE(rebuilt.count(), expected);
        // Rows without a change stop here, since the tested call made no edit for undo() to take
        // back.
        if (expected == 0) return;
        // A single undo must restore every slide at once, which holds only if the batch was stored
        // as one step.
        timeline.model().undo();
        QCOMPARE(timeline.model().items(), before);
    }

    void resetsCustomisationsButKeepsTexts() {
        LetteredTimeline timeline("AB");
        timeline.select(QStringLiteral("A"), QStringLiteral("AB"));
        // Gives both slides all five settings and a text, so the reset below has something to
        // clear and something to leave alone.
        timeline.model().updateSelected([](SlideItem& item) {
            item.duration = 3;
            item.transition = TransitionKind::ripple;
            item.transitionDuration = 0.5;
            item.motion = MotionChoice::still;
            item.layout = LayoutChoice::fill;
            item.texts.push_back(slideengine::TextLayer::subtitle("Chào"));
        });
        // The batch inspector's reset of all customisations.
        timeline.model().updateSelected([](SlideItem& item) {
            // Duration, transition and transition duration are optional and are cleared to no
            // value, while motion and layout have a value of their own for automatic. The texts
            // are left out here on purpose.
            item.duration.reset();
            item.transition.reset();
            item.transitionDuration.reset();
            item.motion = MotionChoice::automatic;
            item.layout = LayoutChoice::automatic;
        });
        for (const auto& item : timeline.model().items()) {
            // A remaining text does not count as an override, so this must be false even though
            // the next check finds one text.
            QVERIFY(!item.hasOverrides());
            QCOMPARE(item.texts.size(), std::size_t(1));
        }
    }

    // No selection is made here: update() finds its slide by id alone.
    void editsOneSlideByItsId() {
        LetteredTimeline timeline("ABC");
        QSignalSpy edits(&timeline.model(), &AppModel::editStateModified);
        timeline.model().update(timeline.id(QStringLiteral("B")),
                                [](SlideItem& item) { item.motion = MotionChoice::zoomOut; });
        QCOMPARE(changedSlides(timeline), QStringLiteral("B"));
        // An unknown id is ignored, so B is still the only changed slide.
        timeline.model().update(timeline.id(QStringLiteral("X")),
                                [](SlideItem& item) { item.motion = MotionChoice::zoomOut; });
        QCOMPARE(changedSlides(timeline), QStringLiteral("B"));
        // A change that sets what is already there is no change.
        timeline.model().update(timeline.id(QStringLiteral("B")),
                                [](SlideItem& item) { item.motion = MotionChoice::zoomOut; });
        // Of the three calls only the first altered anything, so one edit is the total for all of
        // them.
        QCOMPARE(edits.count(), 1);
    }

    void sortsByPhotoKeepingEachSlide_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("expected");
        // Comparing character by character would put a10 before a2, as 1 sorts before 2. Read as
        // numbers, 2 comes before 10. The star marks the twin of b.
        QTest::newRow("by name, digit runs by value") << "name"
                                                      << "a2 a10 b b* c";
        // The capture date goes before the file date: b has 300 and 50, c has only a file date of
        // 100. By capture date b comes after c, by file date it would come before. a2 and a10 have
        // neither date, so they lead, ordered by name.
        QTest::newRow("by date, undated first in name order") << "date"
                                                              << "a2 a10 c b b*";
    }
    void sortsByPhotoKeepingEachSlide() {
        QFETCH(QString, order);
        QFETCH(QString, expected);
        ModelFixture fixture;
        AppModel& model = fixture.model();
        // Builds a photo with exactly the given dates, where an empty optional means that the
        // photo has none.
        auto dated = [](const std::string& name, std::optional<double> capture, std::optional<double> file) {
            auto info = test::photo(name);
            info.captureDate = capture;
            info.fileDate = file;
            return info;
        };
        // b appears twice; the second b has settings of its own and a text layer.
        SlideItem b = SlideItem::make(dated("b.jpg", 300.0, 50.0));
        // Made from the same photo but as a slide of its own, with its own id. That id is what
        // tells the two apart further down.
        SlideItem bTwin = SlideItem::make(b.info);
        bTwin.motion = MotionChoice::still;
        bTwin.texts.push_back(slideengine::TextLayer::caption("twin"));
        // The first of two equal photos in the old order comes first in the new one.
        model.setItems({b, SlideItem::make(dated("c.jpg", std::nullopt, 100.0)), bTwin,
                        SlideItem::make(dated("a10.jpg", std::nullopt, std::nullopt)),
                        SlideItem::make(dated("a2.jpg", std::nullopt, std::nullopt))});
        // Selects the twin and not the first b, so a selection that followed the photo or the
        // position would be noticed.
        model.setSelectedID(bTwin.id);

        // The lookup returns an optional that is read without a check, so the order column may
        // only hold names it knows.
        const auto imageOrder = *slideengine::imageOrderFromRawValue(order.toStdString());
        model.sort(imageOrder);
        auto describe = [&] {
            QStringList names;
            for (const auto& item : model.items()) {
                // Takes what follows the last slash. Without a slash, rfind() gives npos, and
                // adding 1 wraps it to 0, so the whole string is used.
                QString name = QString::fromStdString(item.info.url.substr(item.info.url.rfind('/') + 1));
                // Cuts the four characters of ".jpg", so the photo names in this test need an
                // extension of that length.
                name.chop(4);
                names << name + (item.id == bTwin.id ? QStringLiteral("*") : QString());
            }
            return names.join(QLatin1Char(' '));
        };
        QCOMPARE(describe(), expected);
        const auto twin = std::find_if(model.items().begin(), model.items().end(),
                                       [&](const SlideItem& item) { return item.id == bTwin.id; });
        // Compares the whole slide, so its motion and its text must have moved along with the
        // photo.
        QCOMPARE(*twin, bTwin);
        QCOMPARE(model.selectedID(), std::optional(bTwin.id));
        // Sorting again changes nothing.
        QSignalSpy items(&model, &AppModel::itemsChanged);
        model.sort(imageOrder);
        // The slides are already in this order, so the second sort must not announce a change.
        QCOMPARE(items.count(), 0);
    }

    void editsTheFirstOfTwoSlidesWithTheSameId() {
        LetteredTimeline timeline("AB");
        std::vector<SlideItem> items = timeline.model().items();
        // The copy keeps the id of the first slide, which is how the duplicate comes about.
        SlideItem twin = items[0];
        // A different photo, so the two slides share nothing but the id and the default settings.
        twin.info = test::photo("C.jpg");
        items.push_back(twin);
        timeline.model().setItems(items);
        // The id matches the slides at index 0 and index 2, and the update must stop at the first
        // match.
        timeline.model().update(twin.id, [](SlideItem& item) { item.motion = MotionChoice::still; });
        QCOMPARE(timeline.model().items()[0].motion, MotionChoice::still);
        // The twin was appended after A and B, hence index 2. It must still have its automatic
        // motion.
        QCOMPARE(timeline.model().items()[2].motion, MotionChoice::automatic);
    }
};

QTEST_GUILESS_MAIN(SlideEditingTest)
#include "SlideEditingTest.moc"
