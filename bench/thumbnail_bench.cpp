// SPDX-License-Identifier: GPL-3.0-or-later
// The photo browser over a folder of 2,000 photos (12-megapixel JPEGs, PNGs, HEIC
// and a sideways JPEG, each file a hard link to one of 12 sources, so every path is
// its own cache key and its own decode): the time from the listing's end until the
// first screen of cells shows photos, then a fast scripted scroll through the whole
// grid, with the longest UI-thread step, the decodes started and dropped, the cache's
// bytes and the peak memory. The baseline is the bare loadDownsampled of the same
// first-screen photos on a pool of the same size.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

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
#include "app/ui/BrowserGrid.h"
#include "app/ui/BrowserPanel.h"
#include "app/ui/ThumbnailCache.h"
#include "bench/PhotoFolderBench.h"
#include "bench/RatioReporter.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"

using namespace velmora;
namespace fs = std::filesystem;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int photoCount = 2000;

const bench::PhotoFolder& folder() {
    static const bench::PhotoFolder made("velmora-thumbnail-bench", photoCount, 7, true);
    return made;
}

using bench::Services;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

int firstScreenCount = 0;

void BM_BareDecodeOfTheFirstScreen(benchmark::State& state) {
    const int count = firstScreenCount > 0 ? firstScreenCount : 24;
    for (auto _ : state)
        bench::decodeOnThePool(folder().urls, count, 240);
    state.counters["photos"] = count;
}

void BM_BrowserFirstScreenAndScroll(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Services services;
        const auto model = bench::modelListing(services, folder().photos);
        Settings settings(QString::fromStdString((folder().root / "settings.ini").string()));
        ThumbnailCache cache;
        BrowserPanel panel(*model, settings, cache);
        panel.resize(310, 900);
        panel.show();
        QCoreApplication::processEvents();
        state.ResumeTiming();

        const auto start = Steady::now();
        BrowserGrid& grid = *panel.grid();
        panel.repaint();
        while (grid.slotCount() == 0 || grid.shownCount() < grid.slotCount())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        const double firstScreen = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        firstScreenCount = grid.slotCount();
        state.PauseTiming();

        auto* scroll = qobject_cast<QScrollArea*>(grid.parentWidget()->parentWidget());
        const double longest = bench::scrollByScreens(*scroll).longestStepMs;
        cache.waitForDecodes();
        QCoreApplication::processEvents();
        const auto figures = cache.figures();
        state.counters["first_screen_ms"] = firstScreen;
        state.counters["first_screen_cells"] = firstScreenCount;
        state.counters["longest_step_ms"] = longest;
        state.counters["decodes_started"] = figures.decodesStarted;
        state.counters["decodes_dropped"] = figures.decodesDropped;
        state.counters["cache_MB"] = figures.bytes / 1048576.0;
        state.counters["cache_entries"] = figures.entries;
        state.counters["peak_MB"] = peakMegabytes();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_BrowserFirstScreenAndScroll)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_BareDecodeOfTheFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    folder();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_BareDecodeOfTheFirstScreen",
                           "the bare decode of the first screen's photos on the pool");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
