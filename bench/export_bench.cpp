// SPDX-License-Identifier: GPL-3.0-or-later
// The whole export of a 60-second 1080p30 H.264 slideshow of twelve
// 12-megapixel JPEGs with music, against (a) the encoder alone taking the same
// number of frames of the same content with the same settings, and (b) the
// ffmpeg command-line tool making a comparable slideshow (zoompan and xfade,
// same size, rate, codec, preset, bit rate and music). Each run is a child
// process, so its wall time and peak memory are its own. Also prints the peak
// memory of the export with 120 photos, the time of drawing alone, and (with --presets) the speed and
// quality of each x264/x265 preset at the export bit rates.
#include "engine/ProjectBuilder.h"
#include "engine/SlideshowRenderer.h"
#include "engine/image/ImageLoader.h"
#include "engine/media/detail/VideoEncoder.h"
#include "engine/model/Preset.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/VideoWriter.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/util/FileUrl.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace se = slideengine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 60.0;
constexpr int kFps = 30;
constexpr double kTransition = 1.0;
constexpr int kFrames = static_cast<int>(kSeconds * kFps);

fs::path g_dir;       // the bench's working folder
std::string g_self;   // this program, for the child runs

// A 4000 x 3000 JPEG with photo-like content: smooth light, shapes, texture.
void makeJpeg(const fs::path& path, int index) {
    const int w = 4000, h = 3000;
    std::vector<unsigned char> rgb(std::size_t(w) * h * 3);
    std::mt19937 rng(static_cast<unsigned>(index));
    std::uniform_int_distribution<int> grain(-9, 9);
    const double hue = index / 12.0;
    std::vector<std::array<double, 3>> discs;
    for (int i = 0; i < 10; ++i)
        discs.push_back({double(rng() % w), double(rng() % h), 150.0 + rng() % 500});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double r = 0.5 + 0.4 * std::sin(6.28 * (hue + x / double(w)));
            double g = 0.5 + 0.4 * std::sin(6.28 * (hue + 0.33 + y / double(h)));
            double b = 0.5 + 0.4 * std::sin(6.28 * (hue + 0.66 + (x + y) / double(w + h)));
            for (const auto& d : discs) {
                const double dx = x - d[0], dy = y - d[1];
                if (dx * dx + dy * dy < d[2] * d[2]) {
                    r = 1 - r * 0.6;
                    g = g * 0.7;
                }
            }
            unsigned char* p = &rgb[(std::size_t(y) * w + x) * 3];
            const int n = grain(rng);
            p[0] = static_cast<unsigned char>(std::clamp(int(r * 255) + n, 0, 255));
            p[1] = static_cast<unsigned char>(std::clamp(int(g * 255) + n, 0, 255));
            p[2] = static_cast<unsigned char>(std::clamp(int(b * 255) + n, 0, 255));
        }
    VipsImage* image = vips_image_new_from_memory(rgb.data(), rgb.size(), w, h, 3, VIPS_FORMAT_UCHAR);
    if (!image || vips_jpegsave(image, path.c_str(), "Q", 90, nullptr) != 0)
        throw std::runtime_error("cannot write " + path.string());
    g_object_unref(image);
}

fs::path photo(int i) { return g_dir / ("photo" + std::to_string(i % 12) + ".jpg"); }
fs::path music() { return g_dir / "music.wav"; }

void prepareInputs() {
    for (int i = 0; i < 12; ++i)
        if (!fs::exists(photo(i))) makeJpeg(photo(i), i);
    if (!fs::exists(music())) se::TestAssetGenerator::generateMusic(se::fileUrlFromPath(music()), kSeconds);
}

se::RenderSettings settings(se::VideoCodec codec = se::VideoCodec::h264) {
    se::RenderSettings s;
    s.width = 1920;
    s.height = 1080;
    s.fps = kFps;
    s.codec = codec;
    return s;
}

// n slides (the twelve photos repeated) filling 60 s with 1 s transitions, or
// 0.3 s transitions when there are many.
se::Project project(int photos) {
    std::vector<se::ImageInfo> infos;
    for (int i = 0; i < photos; ++i) {
        auto info = se::ImageLoader::info(se::fileUrlFromPath(photo(i)));
        if (!info) throw std::runtime_error("cannot read " + photo(i).string());
        infos.push_back(*info);
    }
    const double transition = photos > 12 ? 0.3 : kTransition;
    const double hold = (kSeconds - transition * (photos - 1)) / photos;
    se::MusicTrack m;
    m.url = se::fileUrlFromPath(music());
    return se::ProjectBuilder::build(infos, *se::Preset::named("classic"), settings(), hold, transition, m, 1, "bench");
}

// ---- child runs: each prints "seconds=<wall>" on success ----

int childExport(int photos) {
    const se::Project p = project(photos);
    const auto start = Clock::now();
    se::SlideshowRenderer(p).render(g_dir / ("export" + std::to_string(photos) + ".mp4"), nullptr);
    std::printf("seconds=%f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

// Frames of the export's own content (its first three seconds), converted once.
std::vector<se::ff::FramePtr> contentFrames(se::VideoEncoder& encoder, int count) {
    se::FrameRenderer renderer(project(12));
    se::ThreadPool pool(8);
    std::vector<se::ff::FramePtr> frames;
    for (int i = 0; i < count; ++i) {
        const se::ImageF& image = renderer.image(double(i) / kFps);
        auto f = encoder.makeFrame();
        se::toYCbCr420Bt709(image, {f->data[0], f->linesize[0], f->data[1], f->linesize[1], f->data[2], f->linesize[2]},
                            pool);
        frames.push_back(std::move(f));
    }
    return frames;
}

se::VideoEncoderConfig encoderConfig(se::VideoCodec codec, const std::string& preset) {
    const auto vs = se::VideoWriter::videoSettings(settings(codec));
    se::VideoEncoderConfig c;
    c.width = vs.width;
    c.height = vs.height;
    c.fps = kFps;
    c.hevc = codec == se::VideoCodec::hevc;
    c.bitRate = vs.averageBitRate;
    c.keyFrameInterval = static_cast<int>(vs.maxKeyFrameInterval);
    c.preset = preset.empty() ? vs.preset : preset;
    return c;
}

// Encodes count frames, going back and forth over the content so motion stays smooth.
double encode(se::VideoEncoder& encoder, std::vector<se::ff::FramePtr>& frames, int count) {
    const auto start = Clock::now();
    const int n = static_cast<int>(frames.size());
    for (int i = 0; i < count; ++i) {
        const int k = i % (2 * n - 2);
        encoder.encode(frames[k < n ? k : 2 * n - 2 - k].get(), i);
    }
    encoder.finish();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Drawing and conversion alone, as the export's drawing thread does them.
int childRender() {
    se::FrameRenderer renderer(project(12));
    se::ThreadPool pool(8);
    std::vector<std::uint8_t> y(1920 * 1080), cb(960 * 540), cr(960 * 540);
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        se::toYCbCr420Bt709(renderer.image(double(i) / kFps), {y.data(), 1920, cb.data(), 960, cr.data(), 960}, pool);
    std::printf("seconds=%f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

int childEncoder() {
    se::VideoEncoder encoder(g_dir / "encoder.mp4", encoderConfig(se::VideoCodec::h264, ""));
    auto frames = contentFrames(encoder, 90);
    std::printf("seconds=%f\n", encode(encoder, frames, kFrames));
    return 0;
}

// Y, Cb and Cr PSNR of a file against the frames it was made from.
double psnr(const fs::path& file, std::vector<se::ff::FramePtr>& source, int count) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open");
    avformat_find_stream_info(fmt, nullptr);
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[0]->codecpar->codec_id);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, fmt->streams[0]->codecpar);
    avcodec_open2(dec, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    const int n = static_cast<int>(source.size());
    double sum = 0;
    long long samples = 0;
    int index = 0;
    auto take = [&] {
        while (avcodec_receive_frame(dec, f) == 0) {
            const int k = index % (2 * n - 2);
            const AVFrame* s = source[k < n ? k : 2 * n - 2 - k].get();
            for (int plane = 0; plane < 3; ++plane) {
                const int w = plane ? f->width / 2 : f->width, h = plane ? f->height / 2 : f->height;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const int d = f->data[plane][y * f->linesize[plane] + x] - s->data[plane][y * s->linesize[plane] + x];
                        sum += d * d;
                    }
                samples += static_cast<long long>(w) * h;
            }
            ++index;
            av_frame_unref(f);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0 && index < count) {
        avcodec_send_packet(dec, pkt);
        av_packet_unref(pkt);
        take();
    }
    avcodec_send_packet(dec, nullptr);
    take();
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    const double mse = sum / double(samples);
    return mse > 0 ? 10 * std::log10(255.0 * 255.0 / mse) : 99.0;
}

int childPresets() {
    const int count = 300;
    std::printf("%-6s %-10s %8s %9s\n", "codec", "preset", "fps", "PSNR dB");
    for (const auto codec : {se::VideoCodec::h264, se::VideoCodec::hevc}) {
        std::vector<se::ff::FramePtr> frames;
        for (const char* preset : {"ultrafast", "superfast", "veryfast", "faster", "fast", "medium"}) {
            const fs::path out = g_dir / "preset.mp4";
            se::VideoEncoder encoder(out, encoderConfig(codec, preset));
            if (frames.empty()) frames = contentFrames(encoder, 90);
            const double seconds = encode(encoder, frames, count);
            std::printf("%-6s %-10s %8.1f %9.2f\n", codec == se::VideoCodec::hevc ? "hevc" : "h264", preset,
                        count / seconds, psnr(out, frames, count));
            std::fflush(stdout);
        }
    }
    return 0;
}

// ---- parent side ----

struct RunResult {
    double seconds = 0; // reported by the child, else the parent's wall time
    double peakMB = 0;
    double cpuSeconds = 0; // user + system of the whole child: on a shared machine the fairer figure
};

RunResult run(const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    RunResult r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.peakMB = usage.ru_maxrss / 1024.0;
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec + usage.ru_stime.tv_usec / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + args[0] + " " + args[1]);
    if (const auto at = out.find("seconds="); at != std::string::npos) r.seconds = std::stod(out.substr(at + 8));
    return r;
}

// The comparable command line: each photo zooms in over its own time, the
// slides cross-fade for 1 s, the music loops under them.
std::vector<std::string> ffmpegCommand(const se::Project& p, const fs::path& out) {
    const auto vs = se::VideoWriter::videoSettings(p.settings);
    std::vector<std::string> args{"ffmpeg", "-y", "-v", "error"};
    std::string graph;
    std::vector<double> lengths;
    const size_t n = p.slides.size();
    for (size_t i = 0; i < n; ++i) {
        const double length = p.slides[i].duration + (i + 1 < n ? kTransition : 0.0);
        lengths.push_back(length);
        args.insert(args.end(), {"-i", photo(static_cast<int>(i)).string()});
        const int frames = static_cast<int>(std::lround(length * kFps));
        graph += "[" + std::to_string(i) + ":v]scale=3840:-2,zoompan=z='min(zoom+0.0008,1.15)':x='iw/2-(iw/zoom/2)':"
                 "y='ih/2-(ih/zoom/2)':d=" + std::to_string(frames) + ":s=1920x1080:fps=30,format=yuv420p,setsar=1[v" +
                 std::to_string(i) + "];";
    }
    args.insert(args.end(), {"-stream_loop", "-1", "-i", music().string()});
    std::string last = "[v0]";
    double offset = 0;
    for (size_t i = 1; i < n; ++i) {
        offset += lengths[i - 1] - kTransition;
        char step[160];
        std::snprintf(step, sizeof step, "%s[v%zu]xfade=transition=fade:duration=1:offset=%.4f[x%zu];", last.c_str(), i,
                      offset, i);
        graph += step;
        last = "[x" + std::to_string(i) + "]";
    }
    graph += last + "format=yuv420p[out]";
    args.insert(args.end(), {"-filter_complex", graph, "-map", "[out]", "-map", std::to_string(n) + ":a", "-t", "60",
                             "-c:v", "libx264", "-preset", vs.preset, "-profile:v", "high", "-b:v",
                             std::to_string(vs.averageBitRate), "-g", "60", "-color_primaries", "bt709", "-color_trc",
                             "bt709", "-colorspace", "bt709", "-c:a", "aac", "-b:a", "256k", "-ar", "48000", "-ac", "2",
                             "-movflags", "+faststart", out.string()});
    return args;
}

std::map<std::string, RunResult> g_results;

void record(benchmark::State& state, const std::string& name, const std::vector<std::string>& args, int frames) {
    RunResult r;
    try {
        r = run(args);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.SetIterationTime(r.seconds);
    state.counters["fps"] = frames / r.seconds;
    state.counters["peakMB"] = r.peakMB;
    state.counters["cpuS"] = r.cpuSeconds;
    g_results[name] = r;
}

void BM_EncoderOnly(benchmark::State& state) {
    for (auto _ : state) record(state, "encoder", {g_self, "--child", "encoder"}, kFrames);
}

void BM_RenderOnly(benchmark::State& state) {
    for (auto _ : state) record(state, "render", {g_self, "--child", "render"}, kFrames);
}

void BM_Export12Photos(benchmark::State& state) {
    for (auto _ : state) record(state, "export12", {g_self, "--child", "export", "12"}, kFrames);
}

void BM_Export120Photos(benchmark::State& state) {
    for (auto _ : state) record(state, "export120", {g_self, "--child", "export", "120"}, kFrames);
}

void BM_FfmpegCommandLine(benchmark::State& state) {
    const auto args = ffmpegCommand(project(12), g_dir / "ffmpeg.mp4");
    for (auto _ : state) record(state, "ffmpeg", args, kFrames);
}

} // namespace

BENCHMARK(BM_EncoderOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RenderOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Export12Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Export120Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegCommandLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) {
    if (VIPS_INIT(argv[0]) != 0) return 1;
    g_self = fs::read_symlink("/proc/self/exe").string();
    const char* dir = std::getenv("VELMORA_BENCH_DIR");
    g_dir = dir ? fs::path(dir) : fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getuid()));
    fs::create_directories(g_dir);
    try {
        if (argc >= 3 && std::string(argv[1]) == "--child") {
            const std::string mode = argv[2];
            if (mode == "export") return childExport(argc > 3 ? std::atoi(argv[3]) : 12);
            if (mode == "encoder") return childEncoder();
            if (mode == "render") return childRender();
            return 2;
        }
        prepareInputs();
        if (argc >= 2 && std::string(argv[1]) == "--presets") return childPresets();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto has = [](const char* k) { return g_results.count(k) != 0; };
    std::printf("\n%-26s %9s %8s %9s %12s\n", "run (1800 frames 1080p30)", "wall s", "fps", "peak MB", "child cpu s");
    for (const auto& [name, r] : g_results)
        std::printf("%-26s %9.1f %8.1f %9.0f %12.1f\n", name.c_str(), r.seconds, kFrames / r.seconds, r.peakMB,
                    r.cpuSeconds);
    std::printf("(the encoder and drawing children also prepare their content; their wall time excludes it, their cpu time does not)\n");
    if (has("export12") && has("encoder"))
        std::printf("export / (a) encoder only : %.2f x (goal <= 1.15)\n",
                    g_results["export12"].seconds / g_results["encoder"].seconds);
    if (has("export12") && has("render"))
        std::printf("export / drawing alone    : %.2f x\n", g_results["export12"].seconds / g_results["render"].seconds);
    if (has("export12") && has("ffmpeg"))
        std::printf("export / (b) ffmpeg tool  : %.2f x\n", g_results["export12"].seconds / g_results["ffmpeg"].seconds);
    if (has("export12") && has("export120"))
        std::printf("peak memory 12 -> 120 photos: %.0f MB -> %.0f MB\n", g_results["export12"].peakMB,
                    g_results["export120"].peakMB);
    return 0;
}
