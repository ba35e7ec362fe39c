// SPDX-License-Identifier: GPL-3.0-or-later
// The grid workspace over 500 slides and 1,500 unused photos (12-megapixel JPEGs and
// PNGs, each file a hard link to one of a few sources, so every path is its own cache
// key and its own decode): a fast scripted scroll through the whole grid, one viewport
// every 16 ms frame, with the longest event the UI thread handled meanwhile, the
// longest scroll step, the decodes started and dropped and the cache's bytes. The
// baseline is the bare loadDownsampled at 640 px of the first screen's photos on a
// pool of the same size.
#include <benchmark/benchmark.h>

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QScrollArea>

#include "app/kit/Settings.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/GridArea.h"
#include "app/ui/GridPanel.h"
#include "app/ui/ThumbnailCache.h"
#include "bench/PhotoFolderBench.h"
#include "bench/RatioReporter.h"
#include "engine/util/FileUrl.h"

using namespace velmora;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int slideCount = 500, unusedCount = 1500;

double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

// Times every event the application delivers; nested deliveries count in their outer one.
class TimingApplication final : public QApplication {
  public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing || depth > 0) {
            ++depth;
            const bool result = QApplication::notify(receiver, event);
            --depth;
            return result;
        }
        ++depth;
        const auto start = Steady::now();
        const double cpuStart = threadCpuMilliseconds();
        const bool result = QApplication::notify(receiver, event);
        longestCpu = std::max(longestCpu, threadCpuMilliseconds() - cpuStart);
        const double spent = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        if (spent > longest) {
            longest = spent;
            longestWhat = QString::fromLatin1(receiver->metaObject()->className()) + QLatin1Char('/') +
                          QString::number(int(event->type()));
        }
        --depth;
        return result;
    }
    bool timing = false;
    int depth = 0;
    double longest = 0;
    // The same on the UI thread's own CPU clock: what the event costs without the waits a
    // loaded machine adds.
    double longestCpu = 0;
    QString longestWhat; // receiver class / event type
};

TimingApplication* application = nullptr;

const bench::PhotoFolder& folder() {
    static const bench::PhotoFolder made("velmora-grid-bench", slideCount + unusedCount, 11, false);
    return made;
}

using bench::Services;

int firstScreenCount = 0;

void BM_BareDecodeOfTheFirstScreen(benchmark::State& state) {
    const int count = firstScreenCount > 0 ? firstScreenCount : 20;
    for (auto _ : state)
        bench::decodeOnThePool(folder().urls, count, 640);
    state.counters["photos"] = count;
}

void BM_GridScroll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Services services;
        const auto model = bench::modelListing(services, folder().photos);
        Settings settings(QString::fromStdString((folder().root / "settings.ini").string()));
        ThumbnailCache cache;
        std::vector<slideengine::ImageInfo> slides(model->browserImages().begin(),
                                                   model->browserImages().begin() + slideCount);
        model->insert(slides);
        GridPanel panel(*model, settings, cache);
        panel.resize(1480, 820);
        panel.show();
        QCoreApplication::processEvents();
        GridArea& area = *panel.area();
        while (area.slotCount() == 0 || area.shownCount() < area.slotCount())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        firstScreenCount = area.slotCount();
        state.ResumeTiming();

        application->longest = 0;
        application->longestCpu = 0;
        application->timing = true;
        const auto scrolled = bench::scrollByScreens(*panel.scrollArea());
        application->timing = false;
        state.PauseTiming();
        cache.waitForDecodes();
        QCoreApplication::processEvents();
        const auto figures = cache.figures();
        state.SetLabel(("longest: " + application->longestWhat).toStdString());
        state.counters["steps"] = scrolled.steps;
        state.counters["longest_event_ms"] = application->longest;
        state.counters["longest_event_cpu_ms"] = application->longestCpu;
        state.counters["longest_step_ms"] = scrolled.longestStepMs;
        state.counters["first_screen_cards"] = firstScreenCount;
        state.counters["decodes_started"] = figures.decodesStarted;
        state.counters["decodes_dropped"] = figures.decodesDropped;
        state.counters["cache_MB"] = figures.bytes / 1048576.0;
        state.counters["cache_budget_MB"] = ThumbnailCache::maxBytes / 1048576.0;
        state.counters["cache_entries"] = figures.entries;
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_GridScroll)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareDecodeOfTheFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TimingApplication app(argc, argv);
    application = &app;
    folder();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_BareDecodeOfTheFirstScreen",
                           "the bare decode of the first screen's photos at 640 px on the pool");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
