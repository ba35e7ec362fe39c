// SPDX-License-Identifier: GPL-3.0-or-later
// Median time of one 1080p transition frame per kind with 8 threads, each also
// given as a ratio to a plain copy of one frame measured in the same run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>

#include "bench/RatioReporter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionRenderer.h"

using namespace slideengine;

namespace {

constexpr int W = 1920, H = 1080;

ThreadPool& pool() {
    static ThreadPool p(8);
    return p;
}

ImageF picture(int seed) {
    ImageF img(W, H);
    for (int r = 0; r < H; ++r)
        for (int x = 0; x < W; ++x) {
            float* p = img.row(r) + 4 * x;
            p[0] = float((x * (7 + seed) + r) % 255) / 255.0f;
            p[1] = float((x + r * (3 + seed)) % 255) / 255.0f;
            p[2] = float((x ^ r) % 255) / 255.0f;
            p[3] = 1.0f;
        }
    return img;
}

const ImageF& slideA() {
    static const ImageF a = picture(1);
    return a;
}
const ImageF& slideB() {
    static const ImageF b = picture(2);
    return b;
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
    static ImageF dst(W, H);
    const ImageF& src = slideA();
    timed(state, [&] {
        pool().parallelFor(H, [&](int r0, int r1) {
            std::memcpy(dst.row(r0), src.row(r0), sizeof(float) * 4 * W * (r1 - r0));
        });
    });
}

void BM_Transition(benchmark::State& state, TransitionKind kind) {
    static TransitionRenderer renderer(W, H);
    static ImageF out(W, H);
    const double progress = state.range(0) / 100.0;
    timed(state, [&] { renderer.apply(kind, 0, slideA(), slideB(), progress, out, pool()); });
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_FrameCopy", BM_FrameCopy)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    for (TransitionKind kind : allTransitionKinds) {
        const std::string name = "BM_Transition/" + std::string(rawValue(kind));
        benchmark::RegisterBenchmark(name.c_str(), BM_Transition, kind)
            ->Arg(50)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Repetitions(5)
            ->ReportAggregatesOnly(true);
    }
    // The blurred dissolve near its ends: at p = 0.03 the blur (sigma 3.6) is
    // small enough to be convolved directly, the dearest case; at 0.1 it is reduced.
    benchmark::RegisterBenchmark("BM_Transition/blurDissolve", BM_Transition, TransitionKind::blurDissolve)
        ->Arg(3)
        ->Arg(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
    RatioReporter reporter("BM_FrameCopy", "one 1080p float frame copy");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
