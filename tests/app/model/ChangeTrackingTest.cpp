// SPDX-License-Identifier: GPL-3.0-or-later
#include <QSignalSpy>
#include <QTest>

#include "engine/util/FileUrl.h"
#include "tests/app/support/LetteredTimeline.h"
#include "tests/app/support/TestPrinters.h"

using namespace velmora;
using velmora::test::LetteredTimeline;

namespace {

// No test here creates this file; the path is used just as a music URL that differs from "no
// music".
const std::string kMusic = slideengine::fileUrlFromPath("/music/song.mp3");

// Looks the operation up by its row name and runs it on the timeline's model. The lambdas hold t
// and m by reference, so the table is built anew on each call and must not outlive it. Building it
// changes nothing; one entry runs.
void run(LetteredTimeline& t, const QString& operation) {
    AppModel& m = t.model();
    const std::map<QString, std::function<void()>> operations{
        {QStringLiteral("batch edit of three slides"),
         [&] {
             // The spy in the caller is already listening, so selecting must not be recorded
             // either. Three slides with two fields each still have to arrive as one edit.
             t.select(QStringLiteral("A"), QStringLiteral("ACE"));
             m.updateSelected([](SlideItem& item) {
                 item.motion = MotionChoice::zoomOut;
                 item.transitionDuration = 0.5;
             });
         }},
        {QStringLiteral("preset durations"),
         [&] {
             // Two separate model calls, hence two edits and two preview rebuilds in the
             // expectations.
             m.setPresetID("travel");
             m.applyPresetDefaults();
         }},
        {QStringLiteral("remove two slides"),
         [&] {
             t.select(QStringLiteral("B"), QStringLiteral("BD"));
             m.removeSelected();
         }},
        {QStringLiteral("move a slide"),
         [&] {
             t.select(QStringLiteral("B"), QString());
             m.moveSelected(1);
         }},
        {QStringLiteral("text layer"),
         [&] { m.addText(slideengine::TextLayer::title("Tiêu đề"), t.id(QStringLiteral("C"))); }},
        {QStringLiteral("music file"), [&] { m.setMusic(kMusic); }},
        {QStringLiteral("export quality"), [&] { m.setExportQuality(ExportQuality::uhd); }},
        {QStringLiteral("codec"), [&] { m.setCodec(slideengine::VideoCodec::hevc); }},
        {QStringLiteral("export frame rate"), [&] { m.setExportFPS(60); }},
        {QStringLiteral("bit rate multiplier"), [&] { m.setExportRate(1.5); }},
        {QStringLiteral("export include flags"),
         [&] {
             m.setExportIncludesMusic(false);
             m.setExportIncludesLogo(false);
         }},
        {QStringLiteral("export sheet"), [&] { m.setShowExport(true); }},
        {QStringLiteral("selection"), [&] { m.select(t.id(QStringLiteral("D")), true, false, false); }},
        {QStringLiteral("interface state"),
         [&] {
             m.setInspectorTab(InspectorTab::exportSettings);
             m.setWorkspace(Workspace::audio);
             m.setTimelineCardWidth(200);
         }},
        {QStringLiteral("playhead"), [&] { m.seek(7.5); }},
        {QStringLiteral("measured music length"), [&] { m.setMusicDuration(42.0); }},
        {QStringLiteral("same preset again"), [&] { m.setPresetID(m.presetID()); }},
    };
    // at() throws on a name that is not in the table, so a misspelt row fails instead of testing
    // nothing.
    operations.at(operation)();
}

} // namespace

// Checks what a model change sets off by reading counters before and after it: editStateModified
// signals for undo recording, previewGeneration for rebuilds, and previewKey for whether the
// preview's input differs. The table test runs one named operation per row on a new timeline; the
// other tests cover cases whose steps depend on each other.
class ChangeTrackingTest : public QObject {
    Q_OBJECT

  private slots:
    // An operation reaches the undo recorder at most once and rebuilds the preview at
    // most once, however many fields and slides it changes.
    void oneOperationIsOneChange_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("edits");
        QTest::addColumn<bool>("previewKeyChanges");
        QTest::newRow("batch edit of three slides") << "batch edit of three slides" << 1 << true;
        QTest::newRow("preset durations") << "preset durations" << 2 << true; // the pick and the apply
        QTest::newRow("remove two slides") << "remove two slides" << 1 << true;
        QTest::newRow("move a slide") << "move a slide" << 1 << true;
        QTest::newRow("text layer") << "text layer" << 1 << true;
        QTest::newRow("music file") << "music file" << 1 << true;
        // The four export settings are edits that can be undone, but they leave the preview key
        // equal, so nothing is rebuilt.
        QTest::newRow("export quality") << "export quality" << 1 << false;
        QTest::newRow("codec") << "codec" << 1 << false;
        QTest::newRow("export frame rate") << "export frame rate" << 1 << false;
        QTest::newRow("bit rate multiplier") << "bit rate multiplier" << 1 << false;
        QTest::newRow("export include flags") << "export include flags" << 0 << false;
        QTest::newRow("export sheet") << "export sheet" << 0 << false;
        QTest::newRow("selection") << "selection" << 0 << false;
        QTest::newRow("interface state") << "interface state" << 0 << false;
        QTest::newRow("playhead") << "playhead" << 0 << false;
        // The reverse case: a measured length is no user edit, yet it alters the preview key and
        // costs one rebuild.
        QTest::newRow("measured music length") << "measured music length" << 0 << true;
        QTest::newRow("same preset again") << "same preset again" << 0 << false;
    }
    void oneOperationIsOneChange() {
        QFETCH(QString, operation);
        QFETCH(int, edits);
        QFETCH(bool, previewKeyChanges);
        LetteredTimeline timeline("ABCDE");
        AppModel& model = timeline.model();
        // Baselines are read after the timeline is filled, because adding photos already raises
        // the generation.
        const PreviewKey keyBefore = model.previewKey();
        const int generation = model.previewGeneration();
        QSignalSpy recorded(&model, &AppModel::editStateModified);

        run(timeline, operation);

        QCOMPARE(recorded.count(), edits);
        QCOMPARE(model.previewKey() != keyBefore, previewKeyChanges);
        const int rebuilds = model.previewGeneration() - generation;
        // The key is compared at the two ends only, while the generation counts each step. The
        // preset row therefore has one key difference but 2 rebuilds; elsewhere true gives 1 and
        // false gives 0.
        QCOMPARE(rebuilds, operation == QLatin1String("preset durations") ? 2 : int(previewKeyChanges));
    }

    void theFirstChangeOfTheKeyRebuildsNotConstruction() {
        LetteredTimeline empty("");
        QCOMPARE(empty.model().previewGeneration(), 0);
        empty.fixture.addPhotos("AB");
        // Two photos added together count as one rebuild: 0 becomes 1, not 2.
        QCOMPARE(empty.model().previewGeneration(), 1);
        // Emptying the timeline empties the player at once.
        empty.fixture.player.item = true;
        empty.model().removeAll();
        QCOMPARE(empty.model().previewGeneration(), 2);
        QVERIFY(!empty.fixture.player.item);
        // With no slides left there is nothing to build, so no build may remain pending.
        QCOMPARE(empty.model().isBuildingPreview(), false);
    }

    void exportProgressAlwaysNotifies() {
        LetteredTimeline timeline("A");
        QSignalSpy spy(&timeline.model(), &AppModel::exportProgressChanged);
        slideengine::RenderProgress progress;
        progress.frame = 3;
        progress.totalFrames = 10;
        timeline.model().setExportProgress(progress);
        timeline.model().setExportProgress(progress);
        timeline.model().setExportProgress(std::nullopt);
        timeline.model().setExportProgress(std::nullopt);
        // Four calls give four signals although the second and fourth repeat the value before
        // them. A setter that skipped equal values would give 2.
        QCOMPARE(spy.count(), 4);
    }

    void removingTheMusicTurnsFittingOffInTheSameChange() {
        LetteredTimeline timeline("AB");
        AppModel& model = timeline.model();
        model.setMusic(kMusic);
        model.setMusicDuration(30.0);
        model.setWaveform({0.5f, 1.0f});
        model.setFitMusic(true);
        // The spy starts after the setup, so the count covers the removal alone.
        QSignalSpy recorded(&model, &AppModel::editStateModified);
        model.setMusic(std::nullopt);
        // URL, length, waveform and fitting are all cleared, but undo must see one step; otherwise
        // undoing could bring back the music without its fitting.
        QCOMPARE(recorded.count(), 1);
        QVERIFY(!model.musicURL());
        QVERIFY(!model.musicDuration());
        QVERIFY(model.waveform().empty());
        QCOMPARE(model.fitMusic(), false);
    }
};

QTEST_GUILESS_MAIN(ChangeTrackingTest)
#include "ChangeTrackingTest.moc"
