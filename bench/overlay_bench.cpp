// SPDX-License-Identifier: GPL-3.0-or-later
// What text layers and the logo add to a 1080p frame, with the bitmap cache
// warm, as ratios against whole-frame operations measured in the same run.

#include "bench/RatioReporter.h"
#include "engine/model/Project.h"
#include "engine/model/Timeline.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/overlay/OverlayRenderer.h"
#include "engine/render/overlay/TextRasterizer.h"
#include "engine/util/FileUrl.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <unistd.h>

namespace {

using namespace slideengine;

constexpr int W = 1920;
constexpr int H = 1080;

// One pool shared by the benchmarks, made on first use, so thread creation is not repeated for
// each of them. The labels in main state its eight threads and must change with it.
ThreadPool& pool() {
    static ThreadPool p(8);
    return p;
}

// An opaque mid-grey frame in linear light: sRGB 0.5 becomes about 0.214. Pixels are four floats,
// hence the stride of 4, with alpha last.
ImageF greyFrame() {
    ImageF frame(W, H);
    const float g = srgbToLinear(0.5f);
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4) {
        frame.pixels[i] = frame.pixels[i + 1] = frame.pixels[i + 2] = g;
        frame.pixels[i + 3] = 1;
    }
    return frame;
}

// The lambda runs on the first call alone, writing the picture and keeping its URL; later calls
// return that same URL, which is how main finds the file to delete. The process id in the name
// keeps simultaneous runs from overwriting each other's file.
std::string logoUrl() {
    static const std::string url = [] {
        Image8 logo(600, 300);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 600; ++x) {
                std::uint8_t* p = logo.row(y) + 4 * x;
                // Red rises from left to right and green stays fixed, while blue rises downwards.
                // Integer division gives 0 at x = 0, 127 at x = 300 and exactly 255 at x = 599.
                p[0] = static_cast<std::uint8_t>(x * 255 / 599);
                p[1] = 90;
                p[2] = static_cast<std::uint8_t>(y * 255 / 299);
                p[3] = 255;
            }
        const auto path = std::filesystem::temp_directory_path() /
                          ("velmora-bench-logo-" + std::to_string(getpid()) + ".png");
        writePng(logo, path.string());
        return fileUrlFromPath(path.string());
    }();
    return url;
}

// Two layers (a centred title and a boxed lower third) on a 10 s slide, and the default logo.
struct Scene {
    Project project;
    Timeline timeline;
    std::unique_ptr<OverlayRenderer> renderer;

    // The order counts: the slides must be in the project before the timeline is made from them,
    // and the renderer is built last from both.
    explicit Scene(TextEffect titleEffect = TextEffect::zoomIn) {
        project.settings.width = W;
        project.settings.height = H;
        project.settings.fps = 30;
        Slide slide;
        slide.duration = 10;
        TextLayer title = TextLayer::title("Kỷ niệm mùa hè ở Đà Lạt");
        // The effect is applied to the title; the lower third keeps the one its factory gives it.
        title.effect = titleEffect;
        slide.texts = {title, TextLayer::lowerThird("Nguyễn Thị Ánh Tuyết")};
        project.slides = {slide};
        LogoOverlay logo;
        logo.url = logoUrl();
        project.logo = logo;
        timeline = Timeline(project.slides);
        renderer = std::make_unique<OverlayRenderer>(project, timeline);
    }
};

void BM_Baseline_FrameCopy(benchmark::State& state) {
    const ImageF source = greyFrame();
    ImageF frame(W, H);
    for (auto _ : state) {
        // The pool hands out bands of rows [begin, end), and a band is copied as one block, which
        // relies on rows lying back to back. A whole frame is 1920 x 1080 x 4 = 8,294,400 floats,
        // about 33 MB.
        pool().parallelFor(H, [&](int begin, int end) {
            std::copy(source.row(begin), source.row(begin) + static_cast<std::size_t>(end - begin) * W * 4,
                      frame.row(begin));
        });
        // Makes the result count as used, so the compiler cannot drop the work being timed.
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}

void BM_Baseline_FullFrameOver(benchmark::State& state) {
    ImageF top = greyFrame();
    // Source and target are the same image, so the scaling happens in place, once, before timing.
    scaleChannels(top, 1.0f, 0.5f, top, pool());
    ImageF frame = greyFrame();
    for (auto _ : state) {
        // The frame is not reset between iterations: a pass composites over the result of the one
        // before, which keeps a frame copy out of the timing.
        compositeOver(top, frame, pool());
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}

// t: 5 s has both layers resting; 0.65 s has both halfway in (scaled, sliding, fading).
void BM_Overlays(benchmark::State& state, TextEffect titleEffect, double t) {
    Scene scene(titleEffect);
    ImageF frame = greyFrame();
    scene.renderer->apply(frame, t, pool()); // warms the cache
    for (auto _ : state) {
        // The time t stays the same throughout, so the loop repeats the request that the call
        // above has already cached.
        scene.renderer->apply(frame, t, pool());
        benchmark::DoNotOptimize(frame.pixels.data());
    }
}

void BM_Overlays_Resting(benchmark::State& state) {
    BM_Overlays(state, TextEffect::zoomIn, 5.0);
}
void BM_Overlays_Entering(benchmark::State& state) {
    BM_Overlays(state, TextEffect::zoomIn, 0.65);
}
void BM_Overlays_BlurringIn(benchmark::State& state) {
    BM_Overlays(state, TextEffect::blurIn, 0.65);
}

// A cache miss: laying out and drawing the title's bitmap.
void BM_RasteriseTitle(benchmark::State& state) {
    // Built outside the loop, so the timing covers rendering and not the set-up of the rasterizer.
    TextRasterizer rasterizer;
    TextBitmapRequest request;
    request.text = "Kỷ niệm mùa hè ở Đà Lạt";
    request.font = "Avenir Next";
    request.size = 0.11;
    // More than the title's 23 characters, so the count does not cut the text short.
    request.visibleCount = 100;
    request.frameWidth = W;
    request.frameHeight = H;
    for (auto _ : state)
        benchmark::DoNotOptimize(rasterizer.render(request));
}

void configure(benchmark::internal::Benchmark* b) {
    // Real time is needed because the pool does much of the work: the CPU time of the calling
    // thread would leave out the other threads.
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
}

BENCHMARK(BM_Baseline_FrameCopy)->Apply(configure);
BENCHMARK(BM_Baseline_FullFrameOver)->Apply(configure);
BENCHMARK(BM_Overlays_Resting)->Apply(configure);
BENCHMARK(BM_Overlays_Entering)->Apply(configure);
BENCHMARK(BM_Overlays_BlurringIn)->Apply(configure);
BENCHMARK(BM_RasteriseTitle)->Apply(configure);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The names must match the registered baselines. The labels repeat the frame size and thread
    // count by hand.
    RatioReporter reporter(std::vector<RatioReporter::Baseline>{
        {"BM_Baseline_FrameCopy", "a 1080p float frame copy (8 threads)"},
        {"BM_Baseline_FullFrameOver", "a full-frame 1080p source-over (8 threads)"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Comes after the run, since the scenes read the logo from this file.
    std::filesystem::remove(localPathFromUrl(logoUrl()).value_or(""));
    return 0;
}
