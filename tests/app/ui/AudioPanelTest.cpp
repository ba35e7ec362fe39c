// SPDX-License-Identifier: GPL-3.0-or-later
// The audio panel on a real model: the coverage line and its badge, the ruler, the
// format line and the lanes of tone files written here, the wait for the detail, a
// detail that cannot be read, drops, and a preview that plays without a sound device.
#include <cmath>

#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

#include "engine/FailureText.h"
#include <QUrl>

#include "app/kit/Badge.h"
#include "app/kit/ElidedLabel.h"
#include "app/model/AppModel.h"
#include "app/model/EnginePlayer.h"
#include "app/model/TimerScheduler.h"
#include "app/ui/AudioPanel.h"
#include "app/ui/AudioTransport.h"
#include "app/ui/ChannelLane.h"
#include "engine/testing/ToneFiles.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ImportFixture.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/ScriptedDesktop.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::FakeMusicAnalyzer;
using velmora::test::ImportFixture;

namespace {

// The same string is handed to the tone writer and to the model, so the URL that musicURL() gives
// back can be compared with it exactly.
std::string urlIn(const QTemporaryDir& dir, const QString& name) {
    return slideengine::fileUrlFromPath(dir.filePath(name).toStdString());
}

// The largest half-height of a lane's envelope over its middle line, in pixels.
double envelopeReach(const ChannelLane& lane) {
    // The envelope is mirrored about the middle line, so the distance from the middle up to the
    // top of its bounding box is the half-height. A silent channel gives about 0.5 and not 0,
    // because WaveformShape draws silence as a band 1 px thick.
    const QRectF bounds = lane.fullWave().boundingRect();
    return lane.height() / 2.0 - bounds.top();
}

} // namespace

// Most tests use an ImportFixture, either with scripted analyzer answers that can be held step by
// step or with the engine's analyzer on files written to a temporary folder. The analysis runs in
// the background, so a result may be read only after finishBackgroundWork() or a wait on the
// model. The last test builds its own AppModel around a real player. Qt Test runs each private
// slot, once per row where a slot of the same name with _data exists.
class AudioPanelTest : public QObject {
    Q_OBJECT

  private slots:
    // The music is 60 s long in all rows. Two tolerances meet here: up to half a second past one
    // play still counts as covered, and past that the number of passes is rounded up with a slack
    // of a thousandth of a pass.
    void coverageAndBadge_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("coverage");
        QTest::addColumn<bool>("badge");
        // 60.4 s is 1.007 passes, which the pass count alone would round up to 2, but the 0.4 s
        // left over is under half a second, so neither the loop text nor the badge appears.
        QTest::newRow("less than half a second over") << true << 60.4 << "Nhạc phủ hết video" << false;
        QTest::newRow("more than half a second over") << true << 60.6 << "Lặp 2 lượt" << true;
        QTest::newRow("two whole passes") << true << 120.0 << "Lặp 2 lượt" << true;
        QTest::newRow("a thousandth over two") << true << 120.05 << "Lặp 2 lượt" << true;
        // 120.1 / 60 is 2.0017, more than a thousandth over 2, so a third pass counts; 120.05 / 60
        // is 2.0008 and stays at 2.
        QTest::newRow("beyond it") << true << 120.1 << "Lặp 3 lượt" << true;
        // Without looping the line gives the time at which the music stops, 60 s into a 90 s
        // video, and there is no badge although the video is longer.
        QTest::newRow("no loop") << false << 90.0 << "Nhạc hết ở 00:01:00:00" << false;
        QTest::newRow("no slides") << true << 0.0 << "" << false;
    }
    void coverageAndBadge() {
        QFETCH(bool, loop);
        QFETCH(double, total);
        // QTEST compares with the named column of the current row, so the expected value needs no
        // QFETCH.
        QTEST(AudioPanel::coverage(loop, 60, total), "coverage");
        QTEST(AudioPanel::repeats(loop, 60, total), "badge");
        // A music length of 0 stands for music not measured yet: the line stays empty for every
        // row, looping or not.
        QCOMPARE(AudioPanel::coverage(loop, 0, total), QString());
    }

    void rulerLabels_data() {
        QTest::addColumn<double>("music");
        QTest::addColumn<QStringList>("labels");
        // The six labels sit at fifths of the music's length, both ends included: 200 / 5 puts
        // them 40 s apart.
        QTest::newRow("200 s") << 200.0 << QStringList{"00:00.0", "00:40.0", "01:20.0",
                                                       "02:00.0", "02:40.0", "03:20.0"};
        // A fifth of 3725 s is 745 s, or 12:25. The labels have no hours field, so the end at 1 h
        // 2 min 5 s reads 62:05.
        QTest::newRow("minutes go past 60")
            << 3725.0 << QStringList{"00:00.0", "12:25.0", "24:50.0", "37:15.0", "49:40.0", "62:05.0"};
        // 59.96 s rounds up into the next minute instead of reading 00:60.0.
        QTest::newRow("rounding into the next minute")
            << 299.8 << QStringList{"00:00.0", "01:00.0", "01:59.9", "02:59.9", "03:59.8", "04:59.8"};
        // An unknown length keeps all six labels at zero, so the ruler neither goes blank nor
        // loses a label.
        QTest::newRow("length not known yet") << 0.0 << QStringList(6, "00:00.0");
    }
    void rulerLabels() {
        QFETCH(double, music);
        QFETCH(QStringList, labels);
        QStringList shown;
        for (int i = 0; i < 6; ++i)
            shown << AudioPanel::rulerLabel(music, i);
        QCOMPARE(shown, labels);
    }

    // The specs line and the lanes of real files: a mono 16-bit WAV peaking at 16384 and a
    // stereo AAC file with the tone on the left only, which states no bit depth.
    void specsAndLanesOfRealFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("specs");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("firstPeak");
        // A peak of 16384 is half of the 16-bit full scale of 32768, and 20 · log10(0.5) is -6.02,
        // shown as -6.0 dB.
        QTest::newRow("mono WAV") << "mono.wav"
                                  << "Mono · 48 kHz · 16-bit · 00:00:03:00" << QStringList{"Mono"}
                                  << "-6.0 dB";
        // The empty firstPeak turns the peak check off for this row. AAC is lossy, so the decoded
        // peak need not match the level that was written.
        QTest::newRow("stereo AAC") << "stereo.m4a"
                                    << "Stereo · 44.1 kHz · 00:00:03:00"
                                    << QStringList{"Kênh trái (L)", "Kênh phải (R)"} << "";
    }
    void specsAndLanesOfRealFiles() {
        QFETCH(QString, file);
        QFETCH(QStringList, names);
        QFETCH(QString, firstPeak);
        QTemporaryDir dir;
        const std::string url = urlIn(dir, file);
        // The extension in the row picks the writer, so a new row with another format needs a
        // branch of its own here.
        if (file.endsWith(QStringLiteral(".wav")))
            slideengine::ToneFiles::writeWav(url, 3, 48000, 1, 16384);
        else
            slideengine::ToneFiles::writeLeftToneM4a(url, 3);
        // These files exist on disk, so the fixture is asked for the engine's analyzer in place of
        // scripted answers.
        ImportFixture f(ImportFixture::Analyzer::engine);
        f.model().insert({test::photo("A.jpg"), test::photo("B.jpg")});
        f.model().setMusic(url);
        AudioPanel panel(f.model());
        // This has to be checked before the background work is finished. The panel was also built
        // after setMusic(), so it must pick up a measurement already under way and not only react
        // to a new one.
        QVERIFY(panel.spinner()->isVisibleTo(&panel));
        test::finishBackgroundWork();
        // Stops the test here if there is no detail; the specs, the channel names and the lanes
        // checked below depend on it.
        QVERIFY(f.model().musicDetail());
        QTEST(panel.specsLabel()->text(), "specs");
        QCOMPARE(panel.fileName()->text(), file);
        QVERIFY(!panel.spinner()->isVisibleTo(&panel));
        QCOMPARE(panel.lanes().size(), names.size());
        QStringList shownNames;
        for (QLabel* label : panel.channelNames())
            shownNames << label->text();
        QCOMPARE(shownNames, names);
        QCOMPARE(panel.channelPeaks().front()->toolTip(), QStringLiteral("Đỉnh"));
        if (!firstPeak.isEmpty()) QCOMPARE(panel.channelPeaks().front()->text(), firstPeak);
        // The panel is not shown in this test, so the lanes get their size by hand. An envelope
        // needs a width to be built on: WaveformShape returns an empty path at a width of 1 px.
        for (ChannelLane* lane : panel.lanes())
            lane->resize(500, ChannelLane::laneHeight);
        if (names.size() == 2) {
            // Left drawn, right flat: the channels are not swapped.
            QVERIFY(envelopeReach(*panel.lanes()[0]) > 30);
            // The limit is 1 and not 0 because a silent channel still has its band of half a pixel
            // on either side of the middle.
            QVERIFY(envelopeReach(*panel.lanes()[1]) < 1);
        } else {
            QVERIFY(envelopeReach(*panel.lanes()[0]) > 40);
        }
    }

    // Chosen and measured step by step: the length alone first, the spinner until the detail.
    void whileTheMusicIsMeasured() {
        // Both steps are held before setMusic(), so the test sees three states in turn: nothing
        // known, the length known, and the detail known. Releasing them in the other order would
        // not show the middle state.
        ImportFixture f;
        const std::string url = "file:///music/song.mp3";
        // One channel at 44100 Hz, with a last field of 0: the finished specs line at the end of
        // the test accordingly names no bit depth.
        f.analyzer->setAnswers(
            url, {60.0, std::vector<float>{1.0f}, slideengine::Waveform::Detail{{{1.0f}}, {-1.0}, 44100, 0}});
        f.analyzer->hold(url, FakeMusicAnalyzer::Step::duration);
        f.analyzer->hold(url, FakeMusicAnalyzer::Step::detail);
        f.model().insert({test::photo("A.jpg")});
        AudioPanel panel(f.model());
        QVERIFY(panel.emptyState()->isVisibleTo(&panel));
        f.model().setMusic(url);
        QVERIFY(!panel.emptyState()->isVisibleTo(&panel));
        QCOMPARE(panel.fileName()->text(), QStringLiteral("song.mp3"));
        // The file name can be shown at once because it comes from the URL. Whatever depends on
        // the length stays empty or at zero, and the transport is disabled because it has no
        // passes to move between.
        QCOMPARE(panel.specsLabel()->text(), QString());
        QCOMPARE(panel.rulerLabels().back()->text(), QStringLiteral("00:00.0"));
        QCOMPARE(panel.coverageLabel()->text(), QString());
        QVERIFY(!panel.transport()->isEnabled());
        f.analyzer->release(url, FakeMusicAnalyzer::Step::duration);
        // Waits for the length alone, since the detail is still held at this point.
        QVERIFY(QTest::qWaitFor([&] { return f.model().musicDuration().has_value(); }));
        // The specs line is now the 60 s length with no format in front of it. The length is
        // enough for the transport, while the spinner goes on until the detail arrives.
        QCOMPARE(panel.specsLabel()->text(), QStringLiteral("00:01:00:00"));
        QVERIFY(panel.spinner()->isVisibleTo(&panel));
        QVERIFY(panel.transport()->isEnabled());
        f.analyzer->release(url, FakeMusicAnalyzer::Step::detail);
        test::finishBackgroundWork();
        QCOMPARE(panel.specsLabel()->text(), QStringLiteral("Mono · 44.1 kHz · 00:01:00:00"));
        QVERIFY(!panel.spinner()->isVisibleTo(&panel));
    }

    // With fitting on, the music's length arriving changes the video's length: the footer,
    // the coverage, the badge and the transport follow the preview's total, not the edit.
    void followsTheFittedLength() {
        // The length is held back so that the panel can be read twice, first with the slides at
        // their own durations and then with the video fitted to 45 s of music.
        ImportFixture f;
        const std::string url = "file:///music/song.mp3";
        f.analyzer->setAnswers(url, {45.0, std::vector<float>{1.0f}, std::nullopt});
        f.analyzer->hold(url, FakeMusicAnalyzer::Step::duration);
        f.model().insert({test::photo("A.jpg"), test::photo("B.jpg"), test::photo("C.jpg")});
        f.model().setFitMusic(true);
        AudioPanel panel(f.model());
        f.model().setMusic(url);
        const QString unfitted = panel.videoLength()->text();
        // Makes sure the slides do not add up to 45 s by themselves; otherwise the check after the
        // release would pass without any fitting.
        QVERIFY(unfitted != QStringLiteral("Video 00:00:45:00"));
        f.analyzer->release(url, FakeMusicAnalyzer::Step::duration);
        QVERIFY(QTest::qWaitFor([&] { return f.model().musicDuration().has_value(); }));
        // The fitted total is compared with a tolerance, since it may be a sum of fractional slide
        // durations that misses 45 by a rounding error.
        QVERIFY(std::abs(f.model().previewTotal() - 45.0) < 1e-9);
        QCOMPARE(panel.videoLength()->text(), QStringLiteral("Video 00:00:45:00"));
        // Video and music are now both 45 s, so the song plays exactly once: covered, no badge,
        // and pass 1 of 1.
        QCOMPARE(panel.coverageLabel()->text(), QStringLiteral("Nhạc phủ hết video"));
        QVERIFY(!panel.loopBadge()->isVisibleTo(&panel));
        QCOMPARE(panel.transport()->counter()->text(), QStringLiteral("Lượt 1 / 1"));
        // Fitting off again: the slides keep their own durations and the song loops under them.
        f.model().setFitMusic(false);
        QCOMPARE(panel.videoLength()->text(), unfitted);
        // Lets what is left of the analysis end while the fixture still exists.
        test::finishBackgroundWork();
    }

    // A detail that fails after the length: the message, and the panel back to its empty state.
    void unreadableDetail() {
        ImportFixture f;
        const std::string url = "file:///music/broken.mp3";
        FakeMusicAnalyzer::Answers answers;
        // An answer without a detail makes the detail step fail with the text "detail failed",
        // which the expected message below is built from.
        answers.detail.reset();
        f.analyzer->setAnswers(url, answers);
        f.model().insert({test::photo("A.jpg")});
        AudioPanel panel(f.model());
        f.model().setMusic(url);
        test::finishBackgroundWork();
        // The expected text goes through the engine's own failureText(), with the plain path and
        // not the file URL, so the test holds however that function words the error.
        QCOMPARE(f.model().statusMessage(),
                 std::optional<QString>(QStringLiteral("Không đọc được file nhạc: ") +
                                        QString::fromStdString(slideengine::failureText(
                                            std::runtime_error("detail failed"), "/music/broken.mp3"))));
        // The length had already been measured, yet the failed detail takes the panel all the way
        // back; it does not stay half filled.
        QVERIFY(panel.emptyState()->isVisibleTo(&panel));
        QVERIFY(!panel.content()->isVisibleTo(&panel));
    }

    // No slides: no video length, no coverage line, and the footer at zero.
    void withoutSlides() {
        // The music is set and measured before the panel exists, so the panel has to read the
        // model's present state when it is built and cannot rely on a later change to fill it.
        ImportFixture f;
        const std::string url = "file:///music/song.mp3";
        f.model().setMusic(url);
        test::finishBackgroundWork();
        AudioPanel panel(f.model());
        QCOMPARE(panel.videoLength()->text(), QStringLiteral("Video 00:00:00:00"));
        QCOMPARE(panel.coverageLabel()->text(), QString());
        QVERIFY(!panel.loopBadge()->isVisibleTo(&panel));
    }

    // A WAV dropped anywhere on the panel becomes the music, with no anchor slide.
    void dropSetsTheMusic() {
        QTemporaryDir dir;
        const std::string url = urlIn(dir, QStringLiteral("drop.wav"));
        // The file must be complete before the drop, because the engine's analyzer reads it as
        // soon as the work starts.
        slideengine::ToneFiles::writeWav(url, 2, 48000, 1, 16384);
        ImportFixture f(ImportFixture::Analyzer::engine);
        AudioPanel panel(f.model());
        panel.resize(800, 600);
        panel.show();
        // The events only point at this object and do not own it, so it has to outlive both of
        // them.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("drop.wav")))});
        // The two events are sent by hand in the order a real drag has, enter and then drop.
        // sendEvent() delivers at once, so the accepted flag can be read on the next line.
        QDragEnterEvent enter(QPoint(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(400, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &drop);
        QVERIFY(drop.isAccepted());
        test::finishBackgroundWork();
        // The dropped URL comes from QUrl and the expected one from the engine's
        // fileUrlFromPath(), so this also checks that the two forms meet in the same string.
        QCOMPARE(f.model().musicURL(), std::optional<std::string>(url));
        QVERIFY(f.model().musicDetail());
        QCOMPARE(panel.specsLabel()->text(), QStringLiteral("Mono · 48 kHz · 16-bit · 00:00:02:00"));

        // Plain text carries no URL, so the drop must stay unaccepted. The music set above is
        // still in place, which shows that the refusal depends on the data and not on the panel
        // being empty.
        QMimeData nothing;
        nothing.setText(QStringLiteral("not a file"));
        QDropEvent refused(QPointF(10, 10), Qt::CopyAction, &nothing, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&panel, &refused);
        QVERIFY(!refused.isAccepted());
    }

    // The real player without a sound device: two seconds of playing move the playhead and
    // the overlay, and the panel works nothing out again nor builds an envelope.
    void playsWithoutASoundDevice() {
        // Locals are destroyed in reverse order: the panel goes before the model, and the model
        // before the desktop, clock, scheduler and player it was built with. Keep the declarations
        // in this order.
        SystemClock clock;
        TimerScheduler scheduler;
        test::ScriptedDesktop desktop;
        // A null output is how the player is told that there is no sound device; the playhead then
        // has to advance without one.
        EnginePlayer player(std::shared_ptr<slideengine::AudioOutput>{});
        AppModel model(ModelEnvironment{desktop, clock, scheduler, player});
        const auto& urls = test::testPhotos().urls;
        model.insert(std::vector<std::string>(urls.begin(), urls.begin() + 3));
        model.setMusic(test::testMusicUrl(4));
        // All three conditions are needed before playing: the detail gives the lanes, the player
        // needs an item, and the preview must not still be under construction. The limit is 30 s
        // because the photos and the music are really processed.
        QVERIFY(QTest::qWaitFor(
            [&] { return model.musicDetail() && player.hasItem() && !model.isBuildingPreview(); }, 30000));
        model.setWorkspace(Workspace::audio);
        AudioPanel panel(model);
        panel.resize(1100, 800);
        panel.show();
        QVERIFY(!panel.lanes().isEmpty());
        // Handles the pending first paint, so the envelopes built for it are in the count taken
        // below and are not mistaken for work caused by playing.
        QCoreApplication::processEvents();
        const long long recomputed = panel.recomputations();
        const long long built = ChannelLane::pathBuilds();
        const double start = model.currentTime();
        const auto overlayAt = panel.lanes().front()->overlay()->playedX();
        model.togglePlay();
        // qWait() keeps the event loop running, which the timers and repaints need; a plain sleep
        // would stop them.
        QTest::qWait(2000);
        model.togglePlay();
        // Only 1 s of progress is asked for in 2 s of waiting, which leaves room for a slow start.
        QVERIFY(model.currentTime() > start + 1.0);
        // These are optionals, and an empty one compares less than any value, so the check also
        // holds if nothing was drawn before playback began.
        QVERIFY(panel.lanes().front()->overlay()->playedX() > overlayAt);
        QCOMPARE(model.statusMessage(), std::optional<QString>{});
        // Both counters must be unchanged: a playback tick may move the overlay but may not
        // recompute the panel or rebuild a path.
        QCOMPARE(panel.recomputations(), recomputed);
        QCOMPARE(ChannelLane::pathBuilds(), built);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated moc source has to be
// included at the end, after the class.
QTEST_MAIN(AudioPanelTest)
#include "AudioPanelTest.moc"
