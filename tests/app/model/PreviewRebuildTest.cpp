// SPDX-License-Identifier: GPL-3.0-or-later
// The preview rebuild on a fake player and the hand-stepped clock: the wait that
// collapses a burst of edits, the guard against builds that were overtaken, the
// poster during the swap, the playhead kept in place and the failure message.
#include <QSignalSpy>
#include <QTest>

#include "engine/SlideEngineError.h"
#include "engine/media/MediaError.h"
#include "engine/model/Timeline.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using namespace std::chrono_literals;
using velmora::test::ModelFixture;

namespace {

// Listed in the order a build passes through them, because the test below compares stages with >=.
// The first two both stop before the item has arrived, and a new stage has to go where its
// progress belongs.
enum class Overtaken { waitingForItem, failingLate, waitingForPoster, seeking, settling };
enum class Failure { engine, media, other };
enum class Operation { longerSlides, sameDuration, otherCodec, otherQuality, undoLongerSlides };

// Runs the newest build through its wait, its item, its poster (when it asks for one)
// and its settle pause.
void completeNewestBuild(ModelFixture& f) {
    // Ends the wait after the last edit, which is what makes the newest build exist.
    f.clock.advance(250ms);
    // Counted before the item arrives, since finishing the build is what may ask for a poster. A
    // playing preview asks for none, and the count then stays the same.
    const std::size_t posters = f.player.posters.size();
    f.player.finishBuild(f.player.builds.size() - 1);
    if (f.player.posters.size() > posters) f.player.finishPoster(f.player.posters.size() - 1);
    // The settle pause after the swap. When it ends the poster goes, the building flag drops and
    // playback may start.
    f.clock.advance(120ms);
}

// Measures the show on the engine's own timeline, transitions included, from the project the model
// would build now.
double totalOf(const AppModel& model) {
    return slideengine::Timeline(model.makeProject().slides).totalDuration();
}

} // namespace

// Lets these enums travel through QVariant as columns of the data tables. The macro specialises a
// Qt template, so it stands at global scope, after the enums.
Q_DECLARE_METATYPE(Overtaken)
Q_DECLARE_METATYPE(Failure)
Q_DECLARE_METATYPE(Operation)
Q_DECLARE_METATYPE(AspectRatio)

class PreviewRebuildTest : public QObject {
    Q_OBJECT

  private slots:
    // Views that lay out the show follow previewKeyModified: once for an operation that
    // changed the preview, never for export choices outside it.
    void announcesPreviewChangesOncePerOperation_data() {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<int>("editSignals");
        QTest::addColumn<int>("previewSignals");
        QTest::newRow("longer slides") << Operation::longerSlides << 1 << 1;
        // Setting the value the model already has is no edit at all, so both counts stay at 0.
        QTest::newRow("the same duration again") << Operation::sameDuration << 0 << 0;
        // Codec and quality belong to the edit state but not to the preview key: one edit signal,
        // no preview signal.
        QTest::newRow("another codec") << Operation::otherCodec << 1 << 0;
        QTest::newRow("another quality") << Operation::otherQuality << 1 << 0;
        QTest::newRow("undo of longer slides") << Operation::undoLongerSlides << 1 << 1;
    }

    void announcesPreviewChangesOncePerOperation() {
        QFETCH(Operation, operation);
        ModelFixture f;
        f.addPhotos("ABC");
        // Undo needs an edit to take back. It is made before the spies are attached, so its own
        // signals don't count.
        if (operation == Operation::undoLongerSlides) f.model().setSlideDuration(6.0);
        QSignalSpy edits(&f.model(), &AppModel::editStateModified);
        QSignalSpy previews(&f.model(), &AppModel::previewKeyModified);
        switch (operation) {
        case Operation::longerSlides: f.model().setSlideDuration(6.0); break;
        case Operation::sameDuration: f.model().setSlideDuration(f.model().slideDuration()); break;
        case Operation::otherCodec: f.model().setCodec(slideengine::VideoCodec::hevc); break;
        case Operation::otherQuality: f.model().setExportQuality(ExportQuality::sd); break;
        case Operation::undoLongerSlides: f.model().undo(); break;
        }
        // QTEST reads the expected value from the row's column of that name. The cast matches the
        // column's int type.
        QTEST(int(edits.count()), "editSignals");
        QTEST(int(previews.count()), "previewSignals");
    }

    void debouncesABurstOfEditsIntoOneBuild() {
        ModelFixture f;
        f.addPhotos("A");
        // Inside the 250 ms wait that the first photo began, so the second photo has to start the
        // wait over.
        f.clock.advance(100ms);
        f.addPhotos("B");
        // Not in the preview key: no new wait, and the waiting build keeps the project
        // it assembled when it was asked for.
        f.model().setCodec(slideengine::VideoCodec::hevc);
        // Now 349 ms after photo A but 249 ms after photo B. Had B not restarted the wait, a build
        // would have begun by now.
        f.clock.advance(249ms);
        QVERIFY(f.player.builds.empty());
        // Waiting does not count as building; the flag rises when the player is asked for an item.
        QVERIFY(!f.model().isBuildingPreview());
        f.clock.advance(1ms);
        QCOMPARE(f.player.builds.size(), std::size_t{1});
        QVERIFY(f.model().isBuildingPreview());
        const auto& build = f.player.builds.front();
        // The size limit goes to the player beside the project, whose own settings keep the full
        // 1920 width.
        QCOMPARE(build.maxDimension, 960);
        QCOMPARE(build.project.slides.size(), std::size_t{2});
        QCOMPARE(build.project.settings.width, std::int64_t{1920});
        // The model is already at HEVC here. H.264 shows that the build uses the project assembled
        // at the last preview edit, not one read when the wait ended.
        QCOMPARE(build.project.settings.codec, slideengine::VideoCodec::h264);
    }

    void emptiesThePreviewAtOnceWhenNoSlideIsLeft() {
        ModelFixture f;
        f.addPhotos("AB");
        f.clock.advance(250ms);
        f.player.finishBuild(0);
        f.player.finishPoster(0); // mid-swap: poster shown, item in place, settle pause running
        QVERIFY(!f.model().previewPoster().isNull());
        // Read after the swap has installed its item, so that the step of one below belongs to the
        // emptying alone.
        const int generation = f.model().previewGeneration();

        // No clock step follows before the checks: emptying acts within the call and does not go
        // through the wait.
        f.model().setItems({});
        QCOMPARE(f.player.clearCount, 1);
        QVERIFY(!f.player.hasItem());
        QVERIFY(f.model().previewPoster().isNull());
        QVERIFY(!f.model().isBuildingPreview());
        QCOMPARE(f.model().previewGeneration(), generation + 1);
        // Longer than the 250 ms wait and the 120 ms settle pause together, so a timer still alive
        // would show itself as a second build or a play call.
        f.clock.advance(1s);
        QCOMPARE(f.player.builds.size(), std::size_t{1});
        QCOMPARE(f.player.playCount, 0);
    }

    void dropsWhatAnOvertakenBuildDeliversLate_data() {
        QTest::addColumn<Overtaken>("stage");
        // True where the old build had already put its poster on screen. That poster stays up
        // until the newer build finishes its swap, which avoids a gap between the two.
        QTest::addColumn<bool>("leavesItsPoster");
        QTest::newRow("its item arrives") << Overtaken::waitingForItem << false;
        QTest::newRow("its build fails") << Overtaken::failingLate << false;
        QTest::newRow("its poster arrives") << Overtaken::waitingForPoster << false;
        QTest::newRow("its seek completes") << Overtaken::seeking << true;
        QTest::newRow("in its settle pause") << Overtaken::settling << true;
    }
    void dropsWhatAnOvertakenBuildDeliversLate() {
        QFETCH(Overtaken, stage);
        QFETCH(bool, leavesItsPoster);
        ModelFixture f;
        f.addPhotos("AB");
        // Makes a slip visible: an overtaken build that ran to its end would use up this request
        // and start playback.
        f.model().setPendingTransitionPreview(0);
        // Set before the poster is finished, because the swap seeks right after it. The held
        // callback can then be completed late by hand.
        f.player.holdSeeks = stage == Overtaken::seeking;
        f.clock.advance(250ms);
        // Brings build 0 as far as the row asks. The two earliest stages skip both steps and leave
        // its item outstanding.
        if (stage >= Overtaken::waitingForPoster) f.player.finishBuild(0);
        if (stage >= Overtaken::seeking) f.player.finishPoster(0);
        // Taken as a baseline instead of expecting 0, since a build in its settle pause has
        // already installed its item.
        const std::size_t installed = f.player.installed.size();

        // This edit overtakes build 0 and starts a new wait. What the switch delivers next arrives
        // while no newer build exists yet, so the guard cannot depend on one having started.
        f.addPhotos("C");
        switch (stage) {
        case Overtaken::waitingForItem:
            f.player.finishBuild(0);
            break;
        case Overtaken::failingLate:
            // The error of an overtaken build must not reach the status message, which is checked
            // to be empty below.
            f.player.failBuild(0, std::make_exception_ptr(slideengine::SlideEngineError::noImages()));
            break;
        case Overtaken::waitingForPoster:
            f.player.finishPoster(0);
            break;
        case Overtaken::seeking:
            // Released first, so that the newer build's own seek completes by itself later on.
            f.player.holdSeeks = false;
            f.player.heldSeeks.at(0)();
            break;
        case Overtaken::settling:
            break; // its settle pause would end inside the newer build's wait
        }
        // Starts build 1. It also outlasts the old 120 ms settle pause, which must pass without
        // dropping the flag, the poster or the pending preview.
        f.clock.advance(250ms);
        QCOMPARE(f.player.builds.size(), std::size_t{2});
        QCOMPARE(f.player.installed.size(), installed);
        QVERIFY(!f.model().statusMessage());
        QVERIFY(f.model().isBuildingPreview()); // the newer build owns the flag
        QCOMPARE(!f.model().previewPoster().isNull(), leavesItsPoster);
        QCOMPARE(f.model().pendingTransitionPreview(), std::optional<int>(0));
        QCOMPARE(f.player.playCount, 0);

        // The newer build finishes the swap and plays the waiting transition preview.
        const auto newer = f.player.finishBuild(1);
        // The index depends on the stage: 0 where the old build never got to ask for a poster, 1
        // where it did.
        f.player.finishPoster(f.player.posters.size() - 1);
        f.clock.advance(120ms);
        QCOMPARE(f.player.installed.back(), newer);
        QVERIFY(f.model().previewPoster().isNull());
        QVERIFY(!f.model().isBuildingPreview());
        QVERIFY(!f.model().pendingTransitionPreview());
        // Exactly one play call over both builds: the request survived the overtaken build and was
        // used once.
        QCOMPARE(f.player.playCount, 1);
    }

    void keepsThePlayheadInsideTheNewLength_data() {
        QTest::addColumn<std::string>("letters");
        QTest::addColumn<double>("hold");
        QTest::addColumn<double>("transition");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("playhead");
        QTest::addColumn<double>("target");
        // Five holds of 5 s and four transitions of 1.25 s make 25 + 5 = 30 s. A playhead well
        // inside stays where it is.
        QTest::newRow("inside a 30 s show") << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << 12.0 << 12.0;
        QTest::newRow("just before the end margin")
            << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << 29.85 << 29.85;
        // 0.05 s from the end counts as the end, while 0.15 s in the row above does not. At either
        // end of the show the preview falls back to 1.0 s.
        QTest::newRow("within the end margin") << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << 29.95 << 1.0;
        QTest::newRow("past the end") << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << 45.0 << 1.0;
        QTest::newRow("at the start") << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << 0.0 << 1.0;
        QTest::newRow("before the start") << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << -3.0 << 1.0;
        // 12.0004 s is 7200.24 steps of 1/600 s and rounds to 7200, which is 12.0 s.
        QTest::newRow("on the 1/600 s grid")
            << std::string("ABCDE") << 5.0 << 1.25 << 30.0 << 12.0004 << 12.0;
        // A single slide has no transition, so the show is its 2 s hold. The fallback is then 0.5
        // s in place of the 1.0 s of the longer show.
        QTest::newRow("a 2 s show from the start") << std::string("A") << 2.0 << 1.5 << 2.0 << 0.0 << 0.5;
    }
    void keepsThePlayheadInsideTheNewLength() {
        QFETCH(std::string, letters);
        QFETCH(double, hold);
        QFETCH(double, transition);
        QFETCH(double, total);
        QFETCH(double, playhead);
        QFETCH(double, target);
        ModelFixture f;
        f.model().setSlideDuration(hold);
        f.model().setTransitionDuration(transition);
        f.addPhotos(letters);
        // Checks the row's premise first: the targets make sense only for a show of the stated
        // length.
        QCOMPARE(totalOf(f.model()), total);
        // Moved after the last edit but before the build, so the target comes from the playhead at
        // swap time.
        f.model().setCurrentTime(playhead);

        f.clock.advance(250ms);
        f.player.finishBuild(0);
        QCOMPARE(f.player.posters.size(), std::size_t{1});
        // The poster shows the very frame the new item will seek to, so nothing jumps when it is
        // taken away.
        QCOMPARE(f.player.posters[0].seconds, target);
        QCOMPARE(f.player.posters[0].box, QSize(960, 960));
        f.player.finishPoster(0);
        // One seek for the whole swap, to the poster's time.
        QCOMPARE(f.player.seeks, QList<double>{target});
    }

    void swapsWithAPosterOnlyWhilePaused_data() {
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("posterSucceeds");
        QTest::addColumn<AspectRatio>("aspect");
        QTest::addColumn<double>("previewAspect");
        QTest::newRow("paused") << false << true << AspectRatio::landscape << 16.0 / 9.0;
        // A poster that fails must not hold up the swap. 0.5625 is 9/16, the shape of the portrait
        // show.
        QTest::newRow("paused, no poster can be made") << false << false << AspectRatio::portrait << 0.5625;
        QTest::newRow("playing") << true << true << AspectRatio::square << 1.0;
    }
    void swapsWithAPosterOnlyWhilePaused() {
        QFETCH(bool, playing);
        QFETCH(bool, posterSucceeds);
        QFETCH(AspectRatio, aspect);
        QFETCH(double, previewAspect);
        ModelFixture f;
        f.model().setAspect(aspect);
        f.addPhotos("ABC");
        // The swap takes its path from the player's rate, so the rate is set before the item
        // arrives.
        f.player.playRate = playing ? 1.0 : 0.0;
        f.clock.advance(250ms);
        const auto item = f.player.finishBuild(0);
        QCOMPARE(f.player.posters.size(), std::size_t{playing ? 0u : 1u});
        // While playing, the item goes in as soon as it is built. While paused, it waits for the
        // poster that will cover the change.
        QVERIFY(f.player.installed.empty() == !playing);
        if (!playing) {
            QCOMPARE(f.player.posters[0].item, item);
            // The aspect belongs to the installed item, not to the model's setting: in the
            // portrait row the model has already changed but the view has not.
            QCOMPARE(f.model().previewAspect(), 16.0 / 9.0); // nothing installed yet
            f.player.finishPoster(0, posterSucceeds);
        }
        QCOMPARE(f.player.installed, std::vector<Player::Item>{item});
        QCOMPARE(f.model().previewAspect(), previewAspect);
        QCOMPARE(!f.model().previewPoster().isNull(), !playing && posterSucceeds);

        // One millisecond short of the settle pause: poster and building flag must hold until its
        // very end.
        f.clock.advance(119ms);
        QCOMPARE(!f.model().previewPoster().isNull(), !playing && posterSucceeds);
        QVERIFY(f.model().isBuildingPreview());
        QCOMPARE(f.player.playCount, 0);
        f.clock.advance(1ms);
        QVERIFY(f.model().previewPoster().isNull());
        QVERIFY(!f.model().isBuildingPreview());
        // Playback resumes after the pause if it was running before the swap; a paused preview
        // stays paused.
        QCOMPARE(f.player.playCount, playing ? 1 : 0);
        QCOMPARE(f.player.rate() > 0, playing);
    }

    void reportsAFailedBuild_data() {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<bool>("afterAnOvertakenSwap");
        QTest::addColumn<QString>("message");
        QTest::newRow("an engine error")
            << Failure::engine << false
            << QString::fromStdString("Lỗi xem trước: " +
                                      slideengine::SlideEngineError::noImages().description());
        // The message names the file and the reason. The decoder's own text, passed to the error
        // in the test body, does not appear.
        QTest::newRow("a media error, over the poster an overtaken build left")
            << Failure::media << true
            << QStringLiteral("Lỗi xem trước: /nhac/a.mp3 (file bị hỏng hoặc không đầy đủ)");
        QTest::newRow("any other error keeps its English to the log")
            << Failure::other << false << QStringLiteral("Lỗi xem trước: lỗi không xác định");
    }
    void reportsAFailedBuild() {
        QFETCH(Failure, failure);
        QFETCH(bool, afterAnOvertakenSwap);
        QFETCH(QString, message);
        ModelFixture f;
        f.addPhotos("AB");
        f.clock.advance(250ms);
        // Leaves the poster of build 0 on screen: its swap gets as far as the settle pause, then
        // photo C overtakes it and build 1 starts.
        if (afterAnOvertakenSwap) {
            f.player.finishBuild(0);
            f.player.finishPoster(0);
            f.addPhotos("C");
            f.clock.advance(250ms);
            QVERIFY(!f.model().previewPoster().isNull());
        }
        // 1 after an overtaken swap, otherwise 0. The failure must leave the player with whatever
        // item it had.
        const std::size_t installed = f.player.installed.size();
        f.player.failBuild(f.player.builds.size() - 1,
                           failure == Failure::engine ? std::make_exception_ptr(slideengine::SlideEngineError::noImages())
                           : failure == Failure::media
                               ? std::make_exception_ptr(slideengine::MediaError(
                                     "avcodec_send_packet: Invalid data", slideengine::FailureReason::damaged,
                                     "/nhac/a.mp3"))
                               : std::make_exception_ptr(std::runtime_error("basic_string::_M_create")));
        QCOMPARE(f.model().statusMessage(), std::optional<QString>(message));
        QVERIFY(!f.model().isBuildingPreview());
        // A failed build gets no swap that would remove a poster, so the failure itself has to
        // clear it, even one left by an earlier build.
        QVERIFY(f.model().previewPoster().isNull());
        QCOMPARE(f.player.installed.size(), installed);
    }

    void playsAPendingTransitionPreviewOnceTheNewItemIsInPlace() {
        ModelFixture f;
        const auto ids = f.addPhotos("ABC");
        completeNewestBuild(f);
        // Forgets the first build's seek, so the last entry checked below comes from the second
        // build or its preview.
        f.player.seeks.clear();

        // As the transition picker does it: the change rebuilds, the preview waits for it.
        f.model().setPendingTransitionPreview(1);
        f.model().update(ids[1],
                         [](SlideItem& item) { item.transition = slideengine::TransitionKind::swipe; });
        f.clock.advance(250ms);
        // Index 1 for both item and poster, as the completed first build took index 0.
        f.player.finishBuild(1);
        f.player.finishPoster(1);
        // The item is installed, but the request waits for the settle pause as well.
        QCOMPARE(f.player.playCount, 0);
        f.clock.advance(120ms);
        QVERIFY(!f.model().pendingTransitionPreview());
        // Slide 1 holds from 6.5 s to 11.5 s: the window starts 0.6 s before its end.
        QCOMPARE(f.player.seeks.last(), 10.9);
        QCOMPARE(f.player.playCount, 1);
        // From 10.9 s, 2.7 s of play reach 13.6 s: 0.6 s of lead, the 1.5 s transition from 11.5 s
        // to 13.0 s, and 0.6 s after it. Playback then stops by itself.
        f.clock.advance(2700ms);
        QCOMPARE(f.player.rate(), 0.0);

        // The request was used up, so an ordinary rebuild afterwards does not play the transition
        // again.
        f.model().update(ids[0], [](SlideItem& item) { item.duration = 4.0; });
        completeNewestBuild(f);
        QCOMPARE(f.player.playCount, 1);
    }
};

// Runs on QCoreApplication, without a window system. The moc output is included below because the
// class is declared in this source file.
QTEST_GUILESS_MAIN(PreviewRebuildTest)
#include "PreviewRebuildTest.moc"
