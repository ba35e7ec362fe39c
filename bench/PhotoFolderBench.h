// SPDX-License-Identifier: GPL-3.0-or-later
// What the photo browser's and the grid's benchmarks share: a folder of large photos,
// a model that has listed it, the bare decode of the first screen's photos (their baseline) and a fast
// scripted scroll, one viewport every 16 ms frame.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QThreadPool>

#include <benchmark/benchmark.h>

#include "app/model/AppModel.h"
#include "app/ui/ThumbnailCache.h"
#include "bench/HeadlessProject.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"

namespace velmora::bench {

// `count` photos under the temporary folder `name`: 12-megapixel JPEGs (landscape and
// portrait) and PNGs, with the generated test photos (HEIC, a sideways JPEG) if asked;
// each file a hard link to one of a few sources, so every path is its own cache key
// and its own decode. Made once and kept between runs.
struct PhotoFolder {
    std::filesystem::path root;
    std::filesystem::path photos;
    std::vector<std::string> urls;

    PhotoFolder(const std::string& name, int count, unsigned seed, bool withTestPhotos) {
        namespace fs = std::filesystem;
        root = fs::temp_directory_path() / name;
        photos = root / "photos";
        const fs::path sources = root / "sources";
        fs::create_directories(sources);
        fs::create_directories(photos);
        std::vector<fs::path> kinds;
        if (withTestPhotos)
            for (const auto& url : slideengine::TestAssetGenerator::generateImages(
                     slideengine::fileUrlFromPath(sources / "assets")))
                kinds.push_back(*slideengine::localPathFromUrl(url));
        std::mt19937 rng(seed);
        for (int i = 0; i < 6; ++i) {
            const bool png = i >= 4;
            const fs::path path = sources / ("big" + std::to_string(i) + (png ? ".png" : ".jpg"));
            if (!fs::exists(path)) {
                const QSize size = png ? QSize(2000, 1500) : (i % 2 ? QSize(3000, 4000) : QSize(4000, 3000));
                QImage image(size, QImage::Format_RGB32);
                for (int y = 0; y < size.height(); ++y) {
                    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
                    for (int x = 0; x < size.width(); ++x)
                        row[x] = qRgb((x * 255 / size.width() + int(rng() % 24)) & 255,
                                      (y * 255 / size.height()) & 255, (i * 40 + int(rng() % 16)) & 255);
                }
                image.save(QString::fromStdString(path.string()), png ? "PNG" : "JPG", 90);
            }
            kinds.push_back(path);
        }
        for (int i = 0; i < count; ++i) {
            const fs::path& source = kinds[std::size_t(i) % kinds.size()];
            char stem[32];
            std::snprintf(stem, sizeof stem, "p%04d", i);
            const fs::path link = photos / (stem + source.extension().string());
            if (!fs::exists(link)) fs::create_hard_link(source, link);
            urls.push_back(slideengine::fileUrlFromPath(link));
        }
    }
};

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
