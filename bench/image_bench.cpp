// SPDX-License-Identifier: GPL-3.0-or-later
// Photo decoding: the bounded decode of the 3600 x 2400 test JPEG at several
// sizes (JPEG shrink-on-load), the HEIC photo, the header-only metadata read,
// and eight decodes at once under several libvips worker counts. Each median is
// printed as a ratio to a plain full-size decode of the JPEG in the same run.
#include "bench/RatioReporter.h"
#include "engine/image/ImageLoader.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"

#include <benchmark/benchmark.h>
#include <vips/vips.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace se = slideengine;

namespace {

// Owns the folder of test images. dir is declared first because members are initialised in
// declaration order and the constructor body needs it to generate the images.
struct Fixture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora-image-bench";
    std::vector<std::string> urls;
    Fixture() { urls = se::TestAssetGenerator::generateImages(se::fileUrlFromPath(dir)); }
    ~Fixture() {
        // The error_code overload reports a failed removal without throwing; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The positions 0 and 2 rely on the order in which generateImages returns its URLs, and
    // operator[] checks no bounds. A change of that order would make the benchmarks measure the
    // wrong format.
    const std::string& jpeg() const { return urls[0]; }
    const std::string& heic() const { return urls[2]; }
};

// Built on the first call and destroyed after main returns, so every benchmark shares one set of
// files and none of them may delete it.
Fixture& fixture() {
    static Fixture instance;
    return instance;
}

void BM_FullDecodeJpeg(benchmark::State& state) {
    const std::string path = se::localPathFromUrl(fixture().jpeg())->string();
    for (auto _ : state) {
        VipsImage* image = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
        size_t size = 0;
        // libvips opens lazily: the call above mainly reads the header, and the pixels are decoded
        // here. Without this write the baseline would leave out the real work. A failed open gives
        // null pixels too, so one check covers both failures.
        void* pixels = image ? vips_image_write_to_memory(image, &size) : nullptr;
        if (!pixels) throw std::runtime_error("full decode failed");
        benchmark::DoNotOptimize(pixels);
        g_free(pixels);
        g_object_unref(image);
    }
}

// The result is released inside the loop, so each iteration pays for allocating and freeing it as
// well as for decoding. A failed load throws, so that an early return can't pass as a fast decode.
void decode(benchmark::State& state, const std::string& url, int maxPixelSize) {
    for (auto _ : state) {
        auto image = se::ImageLoader::loadDownsampled(url, maxPixelSize);
        if (!image) throw std::runtime_error("decode failed");
        benchmark::DoNotOptimize(image->pixels.data());
    }
}

void BM_JpegAt3840(benchmark::State& state) {
    decode(state, fixture().jpeg(), 3840);
}
void BM_JpegAt1920(benchmark::State& state) {
    decode(state, fixture().jpeg(), 1920);
}
void BM_JpegAt768(benchmark::State& state) {
    decode(state, fixture().jpeg(), 768);
}
void BM_JpegAt256(benchmark::State& state) {
    decode(state, fixture().jpeg(), 256);
}
void BM_HeicAt1920(benchmark::State& state) {
    decode(state, fixture().heic(), 1920);
}

void BM_InfoJpeg(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(se::ImageLoader::info(fixture().jpeg()));
}

// Eight threads decoding two photos each, as the prefetch and thumbnail
// threads do; the argument is the libvips worker count per pipeline.
void BM_EightAtOnceWorkers(benchmark::State& state) {
    se::ImageLoader::info(fixture().jpeg()); // libvips started, its own setting made
    // The worker count is one setting for the whole process. It is read after libvips has started
    // and put back after the loop; otherwise later benchmarks would run with this one's argument.
    const int saved = vips_concurrency_get();
    vips_concurrency_set(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // One iteration is 8 x 2 = 16 decodes plus starting and joining the threads. With an
        // argument of 4, eight pipelines at once may ask for 8 x 4 = 32 workers.
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([] {
                for (int i = 0; i < 2; ++i)
                    benchmark::DoNotOptimize(se::ImageLoader::loadDownsampled(fixture().jpeg(), 1920));
            });
        // Every thread must be joined before the vector goes out of scope, since destroying a
        // joinable std::thread terminates the program.
        for (std::thread& thread : threads)
            thread.join();
    }
    vips_concurrency_set(saved);
}


} // namespace

BENCHMARK(BM_FullDecodeJpeg)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JpegAt3840)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JpegAt1920)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JpegAt768)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_JpegAt256)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeicAt1920)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_InfoJpeg)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Each Arg is a benchmark of its own. The fixed two iterations make a repetition 2 x 16 = 32
// decodes, so three repetitions come to 96 per worker count.
BENCHMARK(BM_EightAtOnceWorkers)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->Iterations(2)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // The first string has to match the registered name of the baseline benchmark, so rename both
    // together.
    RatioReporter reporter("BM_FullDecodeJpeg", "one full-size decode of the 3600 x 2400 JPEG");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
