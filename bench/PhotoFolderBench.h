// SPDX-License-Identifier: GPL-3.0-or-later
// What the photo browser's and the grid's benchmarks share: a model that has listed a
// folder, the bare decode of the first screen's photos (their baseline) and a fast
// scripted scroll, one viewport every 16 ms frame.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "app/model/AppModel.h"
#include "app/ui/ThumbnailCache.h"
#include "bench/HeadlessProject.h"
#include "engine/util/FileUrl.h"

namespace velmora::bench {

// A model whose browser has listed `folder`, autosave off.
inline std::unique_ptr<AppModel> modelListing(Services& services, const std::filesystem::path& folder) {
    auto model = std::make_unique<AppModel>(
        ModelEnvironment{services.desktop, services.clock, services.scheduler, services.player});
    model->setAutosaveEnabled(false);
    model->openBrowser(slideengine::fileUrlFromPath(folder), false);
    while (model->isLoadingBrowser())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return model;
}

// The cache's own decode of the first `count` photos at `pixels`, on a pool of the
// cache's size: what showing a first screen costs with no view around it.
inline void decodeOnThePool(const std::vector<std::string>& urls, int count, int pixels) {
    QThreadPool pool;
    pool.setMaxThreadCount(ThumbnailCache().pool().maxThreadCount());
    for (int i = 0; i < count && i < int(urls.size()); ++i)
        pool.start([url = urls[std::size_t(i)], pixels] {
            benchmark::DoNotOptimize(ThumbnailCache::fromLoader(url, pixels));
        });
    pool.waitForDone();
}

struct ScrollFigures {
    double longestStepMs = 0;
    int steps = 0;
};

// Scrolls from the top to the end a viewport at a time, each step repainted at once,
// then the rest of its 16 ms frame given to the event loop.
inline ScrollFigures scrollByScreens(QScrollArea& scroll) {
    using Steady = std::chrono::steady_clock;
    QScrollBar* bar = scroll.verticalScrollBar();
    ScrollFigures figures;
    for (int value = 0; value <= bar->maximum(); value += scroll.viewport()->height()) {
        const auto step = Steady::now();
        bar->setValue(value);
        scroll.viewport()->repaint();
        QCoreApplication::processEvents();
        figures.longestStepMs = std::max(
            figures.longestStepMs, std::chrono::duration<double, std::milli>(Steady::now() - step).count());
        const auto frameEnd = step + std::chrono::milliseconds(16);
        while (Steady::now() < frameEnd)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        ++figures.steps;
    }
    return figures;
}

} // namespace velmora::bench
