// SPDX-License-Identifier: GPL-3.0-or-later
// Thirty playhead ticks a second of a 500-slide project with a stereo song, shown by
// the window's content at 1480 x 900: the UI thread's time per tick (the model's tick,
// the views that follow it and their repaints), median and worst. The baseline is the
// same ticks in the edit workspace. A tick above 16 ms would be a visible stall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QTemporaryDir>

#include "app/kit/Settings.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/SlideItem.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/ContentView.h"
#include "app/ui/ThumbnailCache.h"
#include "bench/RatioReporter.h"
#include "engine/testing/ToneFiles.h"
#include "engine/util/FileUrl.h"

using namespace velmora;

namespace {

// Moves the playhead of a prepared project tick by tick on the UI thread and reports the median
// and worst tick as counters. run() builds one Workspace before the timed loop, so loading the
// song and first showing the content are not counted. play() then times one batch per iteration,
// carrying the playhead on from where the previous batch ended. main() hands the results to a
// reporter that relates both benchmarks to the edit workspace.
constexpr int ticks = 30;

// Member order matters: destruction runs backwards, so the content goes before the model, cache
// and settings it was built on, and the model before its services.
struct Workspace {
    QTemporaryDir dir;
    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    NoPreviewPlayer player;
    std::unique_ptr<Settings> settings;
    ThumbnailCache thumbnails;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<ContentView> content;

    explicit Workspace(velmora::Workspace shown) {
        settings = std::make_unique<Settings>(dir.filePath(QStringLiteral("settings.ini")));
        model = std::make_unique<AppModel>(ModelEnvironment{desktop, clock, scheduler, player});
        model->setAutosaveEnabled(false);
        std::vector<SlideItem> items;
        for (int i = 0; i < 500; ++i) {
            slideengine::ImageInfo info;
            info.url = "file:///photos/" + std::to_string(i) + ".jpg";
            info.pixelSize = {4000, 3000};
            items.push_back(SlideItem::make(info));
        }
        model->setItems(std::move(items));
        const std::string song =
            slideengine::fileUrlFromPath(dir.filePath(QStringLiteral("song.m4a")).toStdString());
        slideengine::ToneFiles::writeLeftToneM4a(song, 20);
        model->setMusic(song);
        // Runs the event loop until the song's detail has arrived, so that its loading does not
        // overlap the timed ticks.
        while (!model->musicDetail())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        model->setWorkspace(shown);
        content = std::make_unique<ContentView>(*model, *settings, thumbnails);
        content->resize(1480, 900);
        content->show();
        QCoreApplication::processEvents();
    }
};

// One second of ticks; the time of each in milliseconds.
std::vector<double> play(Workspace& w, double& now) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (int i = 0; i < ticks; ++i) {
        // The time covers both the model's update and the events it queues. Ticks follow each
        // other without waiting out the thirtieth of a second.
        const auto start = Clock::now();
        now += 1.0 / 30;
        w.model->setCurrentTime(now);
        QCoreApplication::processEvents();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return times;
}

void run(benchmark::State& state, velmora::Workspace shown) {
    Workspace w(shown);
    std::vector<double> all;
    double now = 0;
    for (auto _ : state) {
        const auto times = play(w, now);
        all.insert(all.end(), times.begin(), times.end());
    }
    std::sort(all.begin(), all.end());
    // Ten iterations give 300 sorted times, so the median is the one at index 150, the upper of
    // the two middle values.
    state.counters["median_tick_ms"] = all[all.size() / 2];
    state.counters["worst_tick_ms"] = all.back();
}

void BM_TicksInTheEditWorkspace(benchmark::State& state) {
    run(state, velmora::Workspace::edit);
}

void BM_TicksInTheAudioWorkspace(benchmark::State& state) {
    run(state, velmora::Workspace::audio);
}

} // namespace

// The fixed iteration count takes both benchmarks over the same ten seconds of playhead time, 10 x
// 30 ticks of 1/30 s.
BENCHMARK(BM_TicksInTheEditWorkspace)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_TicksInTheAudioWorkspace)->Unit(benchmark::kMillisecond)->Iterations(10);

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform when constructed. The final 0
    // leaves a value already set in the environment in place.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // The name must match the registered function, or the reporter finds no baseline and prints no
    // ratios.
    RatioReporter reporter("BM_TicksInTheEditWorkspace", "a second of ticks in the edit workspace");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
