// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one 1080p output frame of a fill and a fit slide with motion (slide
// cache warm): the float frame, the export's Y'CbCr planes and the preview's
// 8-bit RGB at 960 px; and of one slide preparation from a 12-megapixel JPEG.
// Each is printed as a ratio to a plain copy of a 1080p frame measured in the
// same run.
#include "bench/RatioReporter.h"
#include "engine/model/Project.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/SlidePreparer.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/util/FileUrl.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace se = slideengine;

namespace {

// Frames are measured on 8 threads, and on 1 to show the work they hold
// (on a loaded machine the 8-thread figure says little by itself).
constexpr unsigned kThreads = 8;

// A 4000 x 3000 JPEG with smooth gradients and some detail.
std::string makeJpeg(const std::filesystem::path& path) {
    const int w = 4000;
    const int h = 3000;
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
            p[0] = static_cast<unsigned char>(40 + 180 * x / w);
            p[1] = static_cast<unsigned char>(60 + 150 * y / h);
            p[2] = static_cast<unsigned char>(((x / 37 + y / 53) % 2) ? 200 : 90);
        }
    }
    VipsImage* image = vips_image_new_from_memory(rgb.data(), rgb.size(), w, h, 3, VIPS_FORMAT_UCHAR);
    if (!image || vips_jpegsave(image, path.c_str(), "Q", 90, nullptr) != 0) {
        throw std::runtime_error("cannot write the benchmark JPEG");
    }
    g_object_unref(image);
    return se::fileUrlFromPath(path);
}

struct Fixture {
    std::filesystem::path dir;
    std::string photo;
    std::shared_ptr<se::ThreadPool> pool = std::make_shared<se::ThreadPool>(kThreads);
    std::shared_ptr<se::ThreadPool> single = std::make_shared<se::ThreadPool>(1);

    Fixture() {
        if (VIPS_INIT("frame_bench") != 0) {
            throw std::runtime_error("vips");
        }
        dir = std::filesystem::temp_directory_path() / "velmora-frame-bench";
        std::filesystem::create_directories(dir);
        photo = makeJpeg(dir / "photo-12mp.jpg");
    }
    ~Fixture() { std::filesystem::remove_all(dir); }

    // zoom: the motion's end; a fitted photo of the built-in looks zooms to at
    // most 1.06 and mostly stays inside the frame.
    se::Project project(se::LayoutMode layout, int width = 1920, double zoom = 1.12) const {
        se::Project p;
        p.settings.width = width;
        p.settings.height = width * 9 / 16;
        p.settings.fps = 30;
        se::Slide slide;
        slide.imageURL = photo;
        slide.duration = 5;
        slide.layout = layout;
        slide.motion = se::MotionKind::kenBurns(se::KenBurns{1.0, zoom, {-0.3, 0.2}, {0.4, -0.3}});
        p.slides = {slide};
        return p;
    }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_FrameCopy(benchmark::State& state) {
    se::ImageF src(1920, 1080);
    se::ImageF dst(1920, 1080);
    for (auto _ : state) {
        dst.pixels = src.pixels;
        benchmark::DoNotOptimize(dst.pixels.data());
        benchmark::ClobberMemory();
    }
}

void slideFrames(benchmark::State& state, se::LayoutMode layout) {
    se::FrameRenderer renderer(fixture().project(layout),
                               state.range(0) == 1 ? fixture().single : fixture().pool);
    renderer.image(0.0); // warms the cache
    int frame = 0;
    for (auto _ : state) {
        // Every frame at a new moment of the motion, as in an export.
        const se::ImageF& image = renderer.image(0.1 + (frame++ % 140) / 30.0);
        benchmark::DoNotOptimize(image.pixels.data());
    }
}

void BM_FillSlideFrame(benchmark::State& state) {
    slideFrames(state, se::LayoutMode::fill);
}
void BM_FitSlideFrame(benchmark::State& state) {
    slideFrames(state, se::LayoutMode::fitBlurredBackground);
}

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// CPU of every thread of the process per frame, the figure that counts when
// drawing shares the cores with the encoder.
void reportCpu(benchmark::State& state, double cpuStart) {
    state.counters["process_cpu_ms"] =
        1000 * (processCpuSeconds() - cpuStart) / std::max<double>(1, double(state.iterations()));
}

// The export's drawing: the frame straight into the encoder's planes.
void planesFrames(benchmark::State& state, se::LayoutMode layout) {
    se::FrameRenderer renderer(fixture().project(layout, 1920, layout == se::LayoutMode::fill ? 1.12 : 1.04),
                               state.range(0) == 1 ? fixture().single : fixture().pool);
    std::vector<std::uint8_t> y(1920 * 1080), cb(960 * 540), cr(960 * 540);
    const se::YCbCrPlanes planes{y.data(), 1920, cb.data(), 960, cr.data(), 960};
    renderer.drawYCbCr(0.0, planes);
    int frame = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        renderer.drawYCbCr(0.1 + (frame++ % 140) / 30.0, planes);
        benchmark::DoNotOptimize(y.data());
    }
    reportCpu(state, cpuStart);
}

void BM_FillSlidePlanes(benchmark::State& state) {
    planesFrames(state, se::LayoutMode::fill);
}
void BM_FitSlidePlanes(benchmark::State& state) {
    planesFrames(state, se::LayoutMode::fitBlurredBackground);
}

// The live preview's drawing at 960 px.
void previewFrames(benchmark::State& state, se::LayoutMode layout) {
    se::FrameRenderer renderer(fixture().project(layout, 960, layout == se::LayoutMode::fill ? 1.12 : 1.04),
                               state.range(0) == 1 ? fixture().single : fixture().pool);
    se::Image8 shown;
    renderer.drawOutputRgb8(0.0, shown);
    int frame = 0;
    const double cpuStart = processCpuSeconds();
    for (auto _ : state) {
        renderer.drawOutputRgb8(0.1 + (frame++ % 140) / 30.0, shown);
        benchmark::DoNotOptimize(shown.pixels.data());
    }
    reportCpu(state, cpuStart);
}

void BM_FillSlidePreview960(benchmark::State& state) {
    previewFrames(state, se::LayoutMode::fill);
}
void BM_FitSlidePreview960(benchmark::State& state) {
    previewFrames(state, se::LayoutMode::fitBlurredBackground);
}

void preparation(benchmark::State& state, se::LayoutMode layout) {
    const se::SlidePreparer preparer(*fixture().pool, fixture().project(layout).settings);
    const se::Slide slide = fixture().project(layout).slides.front();
    for (auto _ : state) {
        auto prepared = preparer.prepare(slide);
        benchmark::DoNotOptimize(prepared.get());
    }
}

void BM_PrepareFill12MP(benchmark::State& state) {
    preparation(state, se::LayoutMode::fill);
}
void BM_PrepareFit12MP(benchmark::State& state) {
    preparation(state, se::LayoutMode::fitBlurredBackground);
}

} // namespace

BENCHMARK(BM_FrameCopy)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(BM_FillSlideFrame)
    ->Arg(kThreads)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitSlideFrame)
    ->Arg(kThreads)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FillSlidePlanes)
    ->Arg(kThreads)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitSlidePlanes)
    ->Arg(kThreads)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FillSlidePreview960)
    ->Arg(kThreads)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FitSlidePreview960)
    ->Arg(kThreads)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PrepareFill12MP)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(2)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PrepareFit12MP)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->Iterations(2)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_FrameCopy", "one 1080p float frame copy");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
