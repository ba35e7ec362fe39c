// SPDX-License-Identifier: GPL-3.0-or-later
// Median time of the image core's per-frame operations on 1080p frames with 8
// threads, each also given as a ratio to a plain copy of one frame measured in
// the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <vector>

#include "bench/RatioReporter.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/Lanczos.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

using namespace slideengine;

namespace {

// Both must stay even: the 4:2:0 planes below use W / 2 and W * H / 4.
constexpr int W = 1920, H = 1080;

ThreadPool& pool() {
    static ThreadPool p(8);
    return p;
}

// A repeatable opaque test picture, four floats per pixel with colours from 0 to 254/255. At x =
// 10, r = 2 the first three are 72/255, 16/255 and (10 ^ 2) / 255 = 8/255.
ImageF picture(int w, int h) {
    ImageF img(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            float* p = img.row(r) + 4 * x;
            p[0] = float((x * 7 + r) % 255) / 255.0f;
            p[1] = float((x + r * 3) % 255) / 255.0f;
            p[2] = float((x ^ r) % 255) / 255.0f;
            p[3] = 1.0f;
        }
    return img;
}

Image8 picture8(int w, int h) {
    Image8 img(w, h);
    // i * 31 alone would repeat every 256 bytes; i / 7919 shifts the pattern by one every 7919
    // bytes. Byte 8000 becomes (248000 + 1) % 256 = 193. Every fourth byte is alpha, kept at 255.
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>((i * 31 + i / 7919) % 256);
    return img;
}

// Times each iteration by hand: the pool's threads are not the benchmark's.
template <class Fn> void timed(benchmark::State& state, Fn fn) {
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        fn();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
}

void BM_FrameCopy(benchmark::State& state) {
    // The library may call a benchmark function several times, so static buffers are filled once
    // and stay outside the timed part, here and below.
    static const ImageF src = picture(W, H);
    static ImageF dst(W, H);
    timed(state, [&] {
        pool().parallelFor(H, [&](int r0, int r1) {
            // One memcpy covers the whole range r0 to r1, which requires rows to lie in memory
            // without padding. A range of 135 rows is 16 x 1920 x 135 = 4,147,200 bytes.
            std::memcpy(dst.row(r0), src.row(r0), sizeof(float) * 4 * W * (r1 - r0));
        });
    });
}

void BM_WarpFloat(benchmark::State& state) {
    static const ImageF src = picture(2208, 1242);
    static ImageF dst(W, H);
    // Scaled by 0.93 the source measures about 2053 x 1155; shifted, it spans -60.3 to 1993.1
    // across and -40.7 to 1114.4 down. It therefore covers the whole frame, and the fractional
    // shift keeps the warp from being a plain copy.
    const AffineTransform t =
        AffineTransform::scale(0.93, 0.93).then(AffineTransform::translation(-60.3, -40.7));
    timed(state, [&] { drawTransformed(src, t, dst, pool(), {EdgeMode::transparent, BlendMode::replace}); });
}

void BM_WarpBakedSlide(benchmark::State& state) {
    static const Image8 src = picture8(2208, 1242);
    static ImageF dst(W, H);
    // Same transform and source size as in BM_WarpFloat, so the two times differ by the 8-bit
    // source alone. Change both together.
    const AffineTransform t =
        AffineTransform::scale(0.93, 0.93).then(AffineTransform::translation(-60.3, -40.7));
    timed(state, [&] { drawTransformed(src, t, dst, pool(), {EdgeMode::transparent, BlendMode::replace}); });
}

void BM_Crossfade(benchmark::State& state) {
    static const ImageF a = picture(W, H), b = picture(W, H);
    static ImageF dst(W, H);
    timed(state, [&] { dissolve(a, b, 0.37f, dst, pool()); });
}

void BM_Blur(benchmark::State& state) {
    static const ImageF src = picture(W, H);
    static ImageF dst(W, H);
    static BlurScratch scratch;
    // Benchmark arguments are integers, so sigma is passed in tenths: 20, 126 and 384 give 2.0,
    // 12.6 and 38.4.
    const double sigma = state.range(0) / 10.0;
    timed(state, [&] { gaussianBlur(src, dst, sigma, EdgeMode::clamp, pool(), scratch); });
}

void BM_Shadow(benchmark::State& state) {
    // The frame is not restored between iterations, so each shadow is drawn over the earlier ones;
    // a reset inside fn would add a frame copy to the time.
    static ImageF dst = picture(W, H);
    timed(state, [&] { drawBlurredRectangle(dst, {100, 60, 1700, 950}, {0, 0, 0, 0.55f}, 12.96, pool()); });
}

void BM_ToYCbCr420(benchmark::State& state) {
    static const ImageF src = picture(W, H);
    // Chroma is halved in both directions: 960 x 540 = 518,400 bytes per plane, a quarter of
    // luma's 2,073,600, with a stride of W / 2.
    static std::vector<std::uint8_t> y(W * H), cb(W * H / 4), cr(W * H / 4);
    timed(state, [&] { toYCbCr420Bt709(src, {y.data(), W, cb.data(), W / 2, cr.data(), W / 2}, pool()); });
}

void BM_ToOutputRgb8(benchmark::State& state) {
    static const ImageF src = picture(W, H);
    static Image8 out;
    timed(state, [&] { toOutputRgb8(src, out, pool()); });
}

// Once per slide: a 3840-wide decoded photo to the 1.15x cover size of 1080p.
void BM_LanczosSlide(benchmark::State& state) {
    static const Image8 src = picture8(3840, 2560);
    static Image8 dst;
    // The factor is 0.575, which gives 2208 x 1472: 1.15 x 1920 wide, and more than the 1.15 x
    // 1080 = 1242 needed in height.
    timed(state, [&] { lanczosScale(src, 2208.0 / 3840.0, dst, pool()); });
}

// Ends without a semicolon so that a use can chain further calls, as BM_Blur does with its
// arguments.
#define CORE_BENCH(name)                                                                                     \
    BENCHMARK(name)                                                                                          \
        ->UseManualTime()                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Repetitions(5)                                                                                     \
        ->ReportAggregatesOnly(true)

} // namespace

CORE_BENCH(BM_FrameCopy);
CORE_BENCH(BM_WarpFloat);
CORE_BENCH(BM_WarpBakedSlide);
CORE_BENCH(BM_Crossfade);
CORE_BENCH(BM_Blur)->Arg(20)->Arg(126)->Arg(384);
CORE_BENCH(BM_Shadow);
CORE_BENCH(BM_ToYCbCr420);
CORE_BENCH(BM_ToOutputRgb8);
CORE_BENCH(BM_LanczosSlide);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_FrameCopy", "one 1080p float frame copy");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
