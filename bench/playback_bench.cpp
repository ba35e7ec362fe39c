// SPDX-License-Identifier: GPL-3.0-or-later
// Real-time playback of the live preview: a 10-second 30 fps project with
// music, played at 960x540 into the null audio output. Prints the frames shown
// on time, the frames dropped after the first slide was ready, and the worst
// drift between the audio clock and the frame shown, beside the baseline
// measured in the same run: drawing the same frames back to back, as a ratio
// of the 33.3 ms a frame may take. Run it with `taskset -c 0-7` for 8 cores.
#include "bench/RatioReporter.h"
#include "engine/model/Project.h"
#include "engine/preview/NullAudioOutput.h"
#include "engine/preview/PreviewPlayer.h"
#include "engine/preview/SlideshowPreview.h"
#include "engine/render/core/PngWriter.h"
#include "engine/util/FileUrl.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace se = slideengine;

namespace {

constexpr int kFps = 30;

// A private folder for the generated photos and music, removed at the end.
struct AssetFolder {
    std::filesystem::path path;
    AssetFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-playback-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
        path = pattern;
    }
    ~AssetFolder() { std::filesystem::remove_all(path); }
};

std::string writePhoto(const std::filesystem::path& file, int seed) {
    const int w = 3000, h = 2000;
    se::Image8 photo(w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = photo.row(y);
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = static_cast<std::uint8_t>((40 + 180 * x / w + seed * 50) % 256);
            row[x * 4 + 1] = static_cast<std::uint8_t>(60 + 150 * y / h);
            row[x * 4 + 2] = static_cast<std::uint8_t>(((x / 37 + y / 53) % 2) ? 200 : 90);
            row[x * 4 + 3] = 255;
        }
    }
    se::writePng(photo, file.string());
    return se::fileUrlFromPath(file);
}

// Four seconds of a 440 Hz tone, 44.1 kHz stereo 16-bit: the composer loops it.
std::string writeMusic(const std::filesystem::path& file) {
    const int rate = 44100, frames = rate * 4;
    std::ofstream out(file, std::ios::binary);
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    out.write("RIFF", 4);
    put(36 + frames * 4, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(rate, 4);
    put(rate * 4, 4);
    put(4, 2);
    put(16, 2);
    out.write("data", 4);
    put(frames * 4, 4);
    for (int k = 0; k < frames; ++k) {
        const auto s = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 440.0 * k / rate));
        put(static_cast<std::uint16_t>(s), 2);
        put(static_cast<std::uint16_t>(s), 2);
    }
    if (!out) throw std::runtime_error("cannot write the music");
    return se::fileUrlFromPath(file);
}

// Four slides holding 1.9 s with dissolves of 0.8 s between them (10 s in all), with Ken Burns motion
// Ken Burns motion and music, at 1920x1080, previewed at 960x540.
se::Project makeProject(const std::filesystem::path& dir) {
    se::Project p;
    p.name = "playback";
    p.settings.width = 1920;
    p.settings.height = 1080;
    p.settings.fps = kFps;
    for (int i = 0; i < 4; ++i) {
        se::Slide slide;
        slide.imageURL = writePhoto(dir / ("photo" + std::to_string(i) + ".png"), i);
        slide.duration = 1.9;
        slide.layout = se::LayoutMode::fill;
        slide.motion = se::MotionKind::kenBurns(se::KenBurns{1.0, 1.12, {-0.3, 0.2}, {0.4, -0.3}});
        if (i < 3) slide.transition = se::TransitionSpec{se::TransitionKind::dissolve, 0.8, 0};
        p.slides.push_back(slide);
    }
    p.music = se::MusicTrack{};
    p.music->url = writeMusic(dir / "music.wav");
    return p;
}

struct Playback {
    int shown = 0;    // frames shown during playback (not the first one, shown by the seek)
    int expected = 0; // frames of the playback after the first
    double worstDriftMs = 0;
    double meanDriftMs = 0;
    double p99DriftMs = 0;
};

Playback play(const se::Project& project) {
    const auto item = se::SlideshowPreview::makePlayerItem(project, 960);
    auto output = std::make_shared<se::NullAudioOutput>();
    se::PreviewPlayer player(se::PreviewPlayer::Options{output, nullptr});
    std::mutex lock;
    std::vector<double> drifts;
    std::atomic<bool> playing{false};
    player.setFrameHandler([&](const se::DisplayFrame& frame) {
        if (!playing) return;
        // Both clocks start at item time 0.
        const double audio = static_cast<double>(output->playedFrames()) / se::AudioOutput::sampleRate;
        std::lock_guard guard(lock);
        drifts.push_back((audio - frame.seconds) * 1000.0);
    });
    player.replaceCurrentItem(item);
    std::atomic<bool> ready{false};
    player.seek(0, [&](bool) { ready = true; }); // the first slide is prepared
    while (!ready)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    playing = true;
    player.play();
    while (player.rate() > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));

    Playback result;
    std::lock_guard guard(lock);
    result.shown = static_cast<int>(drifts.size());
    result.expected = static_cast<int>(std::ceil(item->durationSeconds * kFps - 1e-9)) - 1;
    double sum = 0;
    for (double d : drifts) {
        result.worstDriftMs = std::max(result.worstDriftMs, std::abs(d));
        sum += std::abs(d);
    }
    result.meanDriftMs = drifts.empty() ? 0 : sum / static_cast<double>(drifts.size());
    std::vector<double> sorted;
    for (double d : drifts)
        sorted.push_back(std::abs(d));
    std::sort(sorted.begin(), sorted.end());
    if (!sorted.empty()) result.p99DriftMs = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    return result;
}

AssetFolder* g_assets = nullptr;
se::Project* g_project = nullptr;
double g_drawMs = 0;

// Baseline: every frame of the item drawn back to back, the slides warm.
void BM_DrawFramesBackToBack(benchmark::State& state) {
    const auto item = se::SlideshowPreview::makePlayerItem(*g_project, 960);
    item->video->image(0);
    const int frames = static_cast<int>(item->durationSeconds * kFps);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < frames; ++k)
            benchmark::DoNotOptimize(item->video->image(static_cast<double>(k) / kFps));
        g_drawMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
            frames;
    }
    state.counters["ms_per_frame"] = g_drawMs;
}

void BM_PlayTenSeconds(benchmark::State& state) {
    Playback p;
    for (auto _ : state)
        p = play(*g_project);
    const int dropped = p.expected - p.shown;
    state.counters["shown"] = p.shown;
    state.counters["dropped"] = dropped;
    state.counters["worst_drift_ms"] = p.worstDriftMs;
    std::printf("\nplayback at 960x540, %d fps: %d of %d frames shown on time, %d dropped; "
                "drift between the audio clock and the frame shown: worst %.2f ms, 99th percentile %.2f ms, "
                "mean %.2f ms\n",
                kFps, p.shown, p.expected, dropped, p.worstDriftMs, p.p99DriftMs, p.meanDriftMs);
    std::printf(
        "baseline: drawing a frame takes %.2f ms back to back = %.2f x the %.1f ms a frame may take\n\n",
        g_drawMs, g_drawMs / (1000.0 / kFps), 1000.0 / kFps);
}

BENCHMARK(BM_DrawFramesBackToBack)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlayTenSeconds)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    AssetFolder assets;
    se::Project project = makeProject(assets.path);
    g_assets = &assets;
    g_project = &project;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_DrawFramesBackToBack", "drawing the ten seconds' frames back to back");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
