// SPDX-License-Identifier: GPL-3.0-or-later
// The viewer playing the live preview in the real main window: a generated 10 s,
// 30 fps show (four 3000x2000 photos with dissolves) previewed at 960 px wide into
// the null audio output, and the first 10 s of the same photos as 500 slides. For
// each: the frames painted and dropped after the first slide, the worst gap between
// two painted frames, the longest UI-thread event (a stall over 16 ms would show),
// and the pixel copies per frame besides the draw itself. The baselines, measured in
// the same run, are the engine's player alone with the null output, as
// playback_bench plays it, and the same window idle for as long. A second pair times the draw of one preview
// frame in the player's byte order (RGBA) and in the window's own (RGB32), the conversion the raster engine
// makes while drawing.
//
// Run it under `xvfb-run -a -s "-screen 0 1600x1000x24"` with `taskset -c 0-7`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include "app/kit/Settings.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/EnginePlayer.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/SlideItem.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/LaunchArguments.h"
#include "app/ui/App.h"
#include "app/ui/ContentView.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PlayerView.h"
#include "app/ui/ViewerPanel.h"
#include "bench/RatioReporter.h"
#include "engine/image/ImageLoader.h"
#include "engine/model/Timeline.h"
#include "engine/preview/NullAudioOutput.h"
#include "engine/preview/PreviewPlayer.h"
#include "engine/preview/SlideshowPreview.h"
#include "engine/render/core/PngWriter.h"
#include "engine/util/FileUrl.h"

using namespace velmora;
namespace se = slideengine;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kFps = 30;
constexpr double kPlaySeconds = 10;
constexpr int kPictureWidth = 960;
constexpr double kHold = 1.9, kTransition = 0.8; // four slides: 4 x 1.9 + 3 x 0.8 = 10 s

double msSince(Steady::time_point start) {
    return std::chrono::duration<double, std::milli>(Steady::now() - start).count();
}

// Times every event the UI thread handles; only the outermost delivery counts, so a
// nested event loop does not count twice.
class TimedApplication final : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (m_depth++ > 0) {
            const bool handled = QApplication::notify(receiver, event);
            --m_depth;
            return handled;
        }
        const auto start = Steady::now();
        const bool handled = QApplication::notify(receiver, event);
        --m_depth;
        if (recording) longestMs = std::max(longestMs, msSince(start));
        return handled;
    }
    bool recording = false;
    double longestMs = 0;

  private:
    int m_depth = 0;
};

TimedApplication* g_app = nullptr;

struct Folder {
    QTemporaryDir root;
    std::vector<std::string> sources;

    Folder() {
        if (!root.isValid()) throw std::runtime_error("no temporary folder");
        for (int i = 0; i < 4; ++i) {
            const int w = 3000, h = 2000;
            se::Image8 photo(w, h);
            for (int y = 0; y < h; ++y) {
                std::uint8_t* row = photo.row(y);
                for (int x = 0; x < w; ++x) {
                    row[x * 4 + 0] = static_cast<std::uint8_t>((40 + 180 * x / w + i * 50) % 256);
                    row[x * 4 + 1] = static_cast<std::uint8_t>(60 + 150 * y / h);
                    row[x * 4 + 2] = static_cast<std::uint8_t>(((x / 37 + y / 53) % 2) ? 200 : 90);
                    row[x * 4 + 3] = 255;
                }
            }
            const fs::path file = path() / ("photo" + std::to_string(i) + ".png");
            se::writePng(photo, file.string());
            sources.push_back(file.string());
        }
    }
    fs::path path() const { return fs::path(root.path().toStdString()); }

    // count photos, each a path of its own (hard links to the four sources).
    std::vector<SlideItem> items(int count) const {
        std::vector<SlideItem> result;
        for (int i = 0; i < count; ++i) {
            fs::path file = sources[static_cast<std::size_t>(i) % sources.size()];
            if (i >= static_cast<int>(sources.size())) {
                const fs::path link = path() / ("link" + std::to_string(i) + ".png");
                if (!fs::exists(link)) fs::create_hard_link(file, link);
                file = link;
            }
            const auto info = se::ImageLoader::info(se::fileUrlFromPath(file));
            if (!info) throw std::runtime_error("cannot read a generated photo");
            result.push_back(SlideItem::make(*info));
        }
        return result;
    }
};

Folder* g_folder = nullptr;

// The preview project the model plays, as the model makes it.
se::Project projectOf(const std::vector<SlideItem>& items) {
    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    EnginePlayer player(std::shared_ptr<se::AudioOutput>{});
    AppModel model(ModelEnvironment{desktop, clock, scheduler, player});
    model.setAutosaveEnabled(false);
    model.setItems(items);
    model.setSlideDuration(kHold);
    model.setTransitionDuration(kTransition);
    return model.makeProject();
}

struct Figures {
    int painted = 0;  // new frames painted after the first
    int expected = 0; // frames of the played seconds after the first
    double worstGapMs = 0;
    double longestEventMs = 0;
    int copies = 0;
    bool rgba = true;
};

// Baseline: the engine's player alone on the null output, frames counted as they are shown.
Figures playEngineAlone(const se::Project& project) {
    const auto item = se::SlideshowPreview::makePlayerItem(project, kPictureWidth);
    auto output = std::make_shared<se::NullAudioOutput>();
    se::PreviewPlayer player(se::PreviewPlayer::Options{output, nullptr});
    std::mutex lock;
    std::vector<Steady::time_point> shown;
    std::atomic<bool> playing{false};
    player.setFrameHandler([&](const se::DisplayFrame&) {
        if (!playing) return;
        std::lock_guard guard(lock);
        shown.push_back(Steady::now());
    });
    player.replaceCurrentItem(item);
    std::atomic<bool> ready{false};
    player.seek(0, [&](bool) { ready = true; });
    while (!ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    playing = true;
    const auto start = Steady::now();
    player.play();
    while (player.rate() > 0 && msSince(start) < kPlaySeconds * 1000)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    player.pause();
    playing = false;
    Figures result;
    std::lock_guard guard(lock);
    result.painted = static_cast<int>(shown.size());
    result.expected =
        static_cast<int>(std::ceil(std::min(item->durationSeconds, kPlaySeconds) * kFps - 1e-9)) - 1;
    for (std::size_t i = 1; i < shown.size(); ++i)
        result.worstGapMs = std::max(
            result.worstGapMs, std::chrono::duration<double, std::milli>(shown[i] - shown[i - 1]).count());
    return result;
}

// Watches the picture's paints: each new frame once, the gap since the previous new
// frame, and whether the painted image is still the player's own pixels.
class PaintWatch final : public QObject {
  public:
    explicit PaintWatch(PlayerView& view) : m_view(view) { view.installEventFilter(this); }
    ~PaintWatch() override { m_view.removeEventFilter(this); }

    void announced(const QImage& frame) {
        if (!frame.isNull()) m_announced[frame.cacheKey()] = frame.constBits();
    }
    void start() {
        m_recording = true;
        m_figures = {};
        m_last = Steady::now();
        m_lastKey = m_view.frame().cacheKey();
    }
    Figures stop() {
        m_recording = false;
        return m_figures;
    }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Paint || !m_recording) return false;
        const QImage& frame = m_view.frame();
        if (frame.isNull() || frame.cacheKey() == m_lastKey) return false;
        m_lastKey = frame.cacheKey();
        ++m_figures.painted;
        const auto now = Steady::now();
        m_figures.worstGapMs =
            std::max(m_figures.worstGapMs, std::chrono::duration<double, std::milli>(now - m_last).count());
        m_last = now;
        const auto source = m_announced.find(frame.cacheKey());
        if (source == m_announced.end() || source->second != frame.constBits()) ++m_figures.copies;
        if (frame.format() != QImage::Format_RGBA8888) m_figures.rgba = false;
        return false;
    }

  private:
    PlayerView& m_view;
    bool m_recording = false;
    Figures m_figures;
    Steady::time_point m_last;
    qint64 m_lastKey = 0;
    std::map<qint64, const uchar*> m_announced;
};

// Runs the event loop as the application does (blocking between events) until done
// holds, checked every 5 ms; false when ms pass first.
bool waitFor(const std::function<bool()>& done, int ms) {
    if (done()) return true;
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer check;
    bool met = false;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            met = true;
            loop.quit();
        } else if (elapsed.elapsed() > ms) {
            loop.quit();
        }
    });
    check.start(5);
    loop.exec();
    return met;
}

// The viewer in the real window, 960 px of picture, playing slides photos (or, for the
// idle baseline, showing the first frame for as long).
Figures playInTheWindow(int slides, bool play, double& pictureWidth, std::string& error) {
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    EnginePlayer player(std::make_shared<se::NullAudioOutput>());
    Settings settings(data.filePath(QStringLiteral("settings.ini")));
    App app(ModelEnvironment{desktop, clock, scheduler, player}, settings, LaunchArguments::parse({}));
    AppModel& model = app.model();
    model.setAutosaveEnabled(false);
    PlayerView& view = *app.window().content().viewer()->playerView();
    PaintWatch watch(view);
    QObject::connect(&player, &EnginePlayer::frameShown, &view, &PlayerView::showFrame);
    QObject::connect(&player, &EnginePlayer::frameShown, &view,
                     [&watch](const QImage& frame, double) { watch.announced(frame); });

    app.window().show();
    model.setItems(g_folder->items(slides));
    model.setSlideDuration(kHold);
    model.setTransitionDuration(kTransition);
    // The picture 960 px wide: the window grows or shrinks by what it lacks, in width
    // while the picture fills the view's width, else in height.
    app.window().resize(1400, 900);
    for (int i = 0; i < 8; ++i) {
        waitFor([] { return false; }, 50);
        const QRectF picture = view.pictureRect();
        const double lack = kPictureWidth - picture.width();
        if (std::abs(lack) < 0.5) break;
        const bool widthBound = picture.width() >= view.width() - 2 * PlayerView::padding - 0.5;
        if (widthBound)
            app.window().resize(app.window().width() + static_cast<int>(std::lround(lack)),
                                app.window().height());
        else
            app.window().resize(app.window().width(),
                                app.window().height() + static_cast<int>(std::ceil(lack * 9 / 16)));
    }
    pictureWidth = view.pictureRect().width();
    if (!waitFor([&] { return player.hasItem() && !model.isBuildingPreview(); }, 120'000)) {
        error = "the preview was not built";
        return {};
    }
    model.seek(0);
    // The first slide is ready once its frame is on screen.
    if (!waitFor([&] { return !view.frame().isNull(); }, 60'000)) {
        error = "no first frame";
        return {};
    }
    waitFor([] { return false; }, 200);

    g_app->longestMs = 0;
    g_app->recording = true;
    watch.start();
    const auto start = Steady::now();
    if (!play) {
        waitFor([] { return false; }, static_cast<int>(kPlaySeconds * 1000));
        Figures idle = watch.stop();
        g_app->recording = false;
        idle.longestEventMs = g_app->longestMs;
        app.window().hide();
        return idle;
    }
    model.togglePlay();
    // The model hears of the play from the player a moment later.
    if (!waitFor([&] { return model.isPlaying(); }, 5000)) {
        error = "the preview did not play";
        return {};
    }
    waitFor([&] { return !model.isPlaying() || model.currentTime() >= kPlaySeconds - 1e-6; },
            static_cast<int>(kPlaySeconds * 1000 + 5000));
    if (model.isPlaying()) model.togglePlay();
    const double played = std::min(msSince(start) / 1000, kPlaySeconds);
    Figures figures = watch.stop();
    g_app->recording = false;
    figures.longestEventMs = g_app->longestMs;
    figures.expected = static_cast<int>(std::ceil(std::min(played, kPlaySeconds) * kFps - 1e-9)) - 1;
    app.window().hide();
    return figures;
}

void report(benchmark::State& state, const Figures& f) {
    state.counters["painted"] = f.painted;
    state.counters["dropped"] = std::max(0, f.expected - f.painted);
    state.counters["worst_gap_ms"] = f.worstGapMs;
    state.counters["longest_event_ms"] = f.longestEventMs;
    state.counters["copies_per_frame"] = f.painted ? static_cast<double>(f.copies) / f.painted : 0;
}

Figures g_engine;
Figures g_idle;

void BM_EngineAlone(benchmark::State& state) {
    const se::Project project = projectOf(g_folder->items(4));
    for (auto _ : state)
        g_engine = playEngineAlone(project);
    report(state, g_engine);
    std::printf("\nthe engine's player alone, 4 slides: %d of %d frames shown after the first, "
                "worst gap %.1f ms\n",
                g_engine.painted, g_engine.expected, g_engine.worstGapMs);
}

void BM_ViewerPlays(benchmark::State& state) {
    const int slides = static_cast<int>(state.range(0));
    Figures f;
    double width = 0;
    std::string error;
    for (auto _ : state) {
        f = playInTheWindow(slides, true, width, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    report(state, f);
    std::printf("\nthe viewer, %d slides, picture %.0f px wide: %d of %d frames painted after the first, "
                "%d dropped; worst gap between painted frames %.1f ms (engine alone %.1f ms); longest "
                "UI-thread event %.1f ms (idle window %.1f ms); %d pixel copies in %d frames besides the "
                "draw; frames %s\n",
                slides, width, f.painted, f.expected, std::max(0, f.expected - f.painted), f.worstGapMs,
                g_engine.worstGapMs, f.longestEventMs, g_idle.longestEventMs, f.copies, f.painted,
                f.rgba ? "RGBA8888 (converted while drawn)" : "in another format");
}

// Baseline of the stalls: the same window with the first frame shown, not playing.
void BM_IdleWindow(benchmark::State& state) {
    double width = 0;
    std::string error;
    for (auto _ : state) {
        g_idle = playInTheWindow(4, false, width, error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    state.counters["longest_event_ms"] = g_idle.longestEventMs;
    std::printf("\nthe idle window, picture %.0f px wide: longest UI-thread event %.1f ms in %.0f s\n", width,
                g_idle.longestEventMs, kPlaySeconds);
}

// One preview frame drawn 1:1 into a window-sized RGB32 surface, as the picture draws it.
void BM_DrawFrame(benchmark::State& state) {
    const bool rgba = state.range(0) == 0;
    QImage frame(kPictureWidth, 540, rgba ? QImage::Format_RGBA8888 : QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.setPixelColor(x, y, QColor((x * 255) / frame.width(), (y * 255) / frame.height(), 128));
    QImage surface(kPictureWidth + 24, 564, QImage::Format_RGB32);
    const QRectF target(12, 12, kPictureWidth, 540);
    for (auto _ : state) {
        QPainter painter(&surface);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, frame);
        painter.end();
        benchmark::DoNotOptimize(surface.constBits());
    }
    state.SetLabel(rgba ? "RGBA8888, converted" : "RGB32, as the window");
}

BENCHMARK(BM_EngineAlone)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IdleWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ViewerPlays)->Arg(4)->Arg(500)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DrawFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    TimedApplication app(argc, argv);
    g_app = &app;
    Folder folder;
    g_folder = &folder;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        std::vector<RatioReporter::Baseline>{{"BM_EngineAlone", "the engine's player alone playing the 10 s"},
                                             {"BM_DrawFrame/1", "drawing one RGB32 frame"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
