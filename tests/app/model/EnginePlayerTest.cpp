// SPDX-License-Identifier: GPL-3.0-or-later
// The real player behind the model, headless: generated photos go in, the preview
// is built on the engine, and what the player shows is compared with what the
// engine draws for the same time at the preview size. No audio device is needed;
// without one the player keeps time by itself.
#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QSignalSpy>
#include <QTest>

#include "app/model/AppModel.h"
#include "app/model/EnginePlayer.h"
#include "app/model/QtAudioOutput.h"
#include "app/model/TimerScheduler.h"
#include "engine/model/Timeline.h"
#include "engine/preview/SlideshowCompositor.h"
#include "engine/preview/SlideshowPreview.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/core/ColorConvert.h"
#include "tests/app/support/ScriptedDesktop.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/support/TestAssets.h"

using namespace velmora;

namespace {

// Generous: sanitizer builds decode and draw several times slower.
constexpr int kTimeoutMs = 30000;
// Largest difference of one channel between the shown frame and the engine's.
constexpr int kTolerance = 2;

struct LivePreview {
    SystemClock clock;
    TimerScheduler scheduler;
    test::ScriptedDesktop desktop;
    EnginePlayer player;
    AppModel model{ModelEnvironment{desktop, clock, scheduler, player}};

    // Adds the first three generated photos, as a drop does, and waits for the swap to end.
    bool addPhotosAndWait() {
        const auto& urls = test::testPhotos().urls;
        model.insert(std::vector<std::string>(urls.begin(), urls.begin() + 3));
        return QTest::qWaitFor([&] { return player.hasItem() && !model.isBuildingPreview(); }, kTimeoutMs);
    }
};

// What the engine draws at a time for the model's project at the preview size.
QImage engineFrame(const AppModel& model, double seconds) {
    slideengine::Project project = model.makeProject();
    project.settings = slideengine::SlideshowPreview::scaled(project.settings, 960);
    slideengine::FrameRenderer renderer(project);
    const double drawn =
        slideengine::SlideshowCompositor::drawTime(seconds, renderer.timeline().totalDuration());
    slideengine::Image8 image;
    slideengine::toOutputRgb8(renderer.image(drawn), image, renderer.context());
    // Pixel by pixel, so that the player's own conversion is what is under test.
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width; ++x, p += 4)
            out.setPixel(x, y, qRgba(p[0], p[1], p[2], p[3]));
    }
    return out;
}

// The largest channel difference; leaves both images in the temporary folder when it
// is over the tolerance, so a failure can be looked at.
int largestDifference(const QImage& shown, const QImage& expected, const QString& name) {
    if (shown.size() != expected.size()) return 256;
    const QImage a = shown.convertToFormat(QImage::Format_RGBA8888);
    const QImage b = expected.convertToFormat(QImage::Format_RGBA8888);
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* p = a.constScanLine(y);
        const uchar* q = b.constScanLine(y);
        for (int x = 0; x < a.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(p[x]) - int(q[x])));
    }
    if (largest > kTolerance) {
        a.save(QDir::temp().filePath(QStringLiteral("velmora-%1-shown.png").arg(name)));
        b.save(QDir::temp().filePath(QStringLiteral("velmora-%1-engine.png").arg(name)));
    }
    return largest;
}

} // namespace

class EnginePlayerTest : public QObject {
    Q_OBJECT

  private slots:
    void buildsTheFirstPreviewWithAPosterWhilePaused() {
        LivePreview live;
        QList<QImage> posters;
        connect(&live.model, &AppModel::previewPosterChanged, this,
                [&] { posters << live.model.previewPoster(); });
        QVERIFY(live.addPhotosAndWait());
        QCOMPARE(live.model.previewAspect(), 16.0 / 9.0);
        QVERIFY(!live.model.statusMessage());

        // Shown during the swap, gone after it.
        QCOMPARE(posters.size(), 2);
        QVERIFY(live.model.previewPoster().isNull());
        QCOMPARE(posters[0].size(), QSize(960, 540));
        // The playhead was at 0, so the new item starts 1 s in, and the poster shows that.
        QCOMPARE(live.model.currentTime(), 1.0);
        QVERIFY(largestDifference(posters[0], engineFrame(live.model, 1.0), QStringLiteral("poster")) <= kTolerance);
        QCOMPARE(live.player.rate(), 0.0);
    }

    void showsTheEngineFrameOfTheSeekedTime_data() {
        QTest::addColumn<double>("seconds");
        QTest::newRow("a hold") << 2.0;
        QTest::newRow("the middle of a transition") << 5.75;
        QTest::newRow("past the end") << 100.0;
    }
    void showsTheEngineFrameOfTheSeekedTime() {
        QFETCH(double, seconds);
        LivePreview live;
        QVERIFY(live.addPhotosAndWait());
        QSignalSpy shown(&live.player, &EnginePlayer::frameShown);
        const double total = slideengine::Timeline(live.model.makeProject().slides).totalDuration();
        const double drawn = slideengine::SlideshowCompositor::drawTime(seconds, total);

        live.model.seek(seconds);
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && std::abs(shown.last().at(1).toDouble() - drawn) < 1e-9,
                                 kTimeoutMs);
        const QImage expected = engineFrame(live.model, seconds);
        const QString name =
            QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
        QVERIFY(largestDifference(shown.last().at(0).value<QImage>(), expected, name) <= kTolerance);
        QVERIFY(largestDifference(live.player.currentFrame(), expected, name) <= kTolerance);
    }

    void playsWithMusicOnItsOwnClockWhenThereIsNoDevice() {
        LivePreview live;
        live.model.setMusic(test::testMusicUrl(4.0));
        QVERIFY(live.addPhotosAndWait());
        QSignalSpy shown(&live.player, &EnginePlayer::frameShown);

        live.model.togglePlay();
        // On a busy machine the first frame may come after the clock passed 1.5 s: the
        // clock never waits for pictures, so wait for both.
        QTRY_VERIFY_WITH_TIMEOUT(live.model.isPlaying() && live.model.currentTime() > 1.5 && !shown.isEmpty(),
                                 kTimeoutMs);
        live.model.togglePlay();
        QTRY_VERIFY_WITH_TIMEOUT(!live.model.isPlaying(), kTimeoutMs);
        const double stoppedAt = live.model.currentTime();
        QVERIFY(stoppedAt > 1.5);
        QCOMPARE(live.player.currentTime(), std::optional<double>(stoppedAt));
        QVERIFY(!live.model.statusMessage());
    }

    void audioStartsOnlyOnADevice() {
        QtAudioOutput output;
        const bool started = output.start([](std::int16_t* samples, std::size_t frames) {
            std::fill(samples, samples + frames * slideengine::AudioOutput::channelCount, std::int16_t{0});
            return frames;
        });
        // Claiming a device that is not there would stall a clock that follows the sound.
        QCOMPARE(started, !QMediaDevices::defaultAudioOutput().isNull());
        output.stop();
        if (!started) QCOMPARE(output.playedFrames(), std::int64_t{0});
    }

    void removingTheLastSlideEmptiesThePlayer() {
        LivePreview live;
        QVERIFY(live.addPhotosAndWait());
        QSignalSpy shown(&live.player, &EnginePlayer::frameShown);
        live.model.removeAll();
        QVERIFY(!live.player.hasItem());
        QCOMPARE(live.player.currentTime(), std::optional<double>());
        QTRY_VERIFY_WITH_TIMEOUT(!shown.isEmpty() && shown.last().at(0).value<QImage>().isNull(), kTimeoutMs);
        QVERIFY(live.player.currentFrame().isNull());
    }
};

QTEST_GUILESS_MAIN(EnginePlayerTest)
#include "EnginePlayerTest.moc"
