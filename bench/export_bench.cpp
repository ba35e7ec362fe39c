// SPDX-License-Identifier: GPL-3.0-or-later
// The whole export of a 60-second 1080p30 H.264 slideshow of twelve
// 12-megapixel JPEGs with music, against (a) the encoder alone taking the very
// frames of that show (all slides, transitions and motion, drawn once
// beforehand and read back from a raw 4:2:0 file) with the same settings, and
// (b) the ffmpeg command-line tool making a comparable slideshow (zoompan and
// xfade, same size, rate, codec, preset, bit rate and music). Each run is a
// child process, so its wall time and peak memory are its own. Also prints the
// peak memory of the export with 120 photos, the time of drawing alone, and
// (with --presets) the speed and the Y'CbCr PSNR of each x264/x265 preset on
// the show's frames at the export bit rates; a decode that fails or gives
// other frames than were encoded ends the run with an error, never a score.
#include "engine/ProjectBuilder.h"
#include "engine/SlideshowRenderer.h"
#include "engine/image/ImageLoader.h"
#include "engine/model/Preset.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/VideoWriter.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/testing/TestAssetGenerator.h"
#include "engine/testing/VideoQuality.h"
#include "engine/testing/YCbCrEncoder.h"
#include "engine/util/FileUrl.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vips/vips.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace se = slideengine;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 60.0;
constexpr int kFps = 30;
constexpr double kTransition = 1.0;
constexpr int kFrames = static_cast<int>(kSeconds * kFps);

fs::path g_dir;     // the bench's working folder
std::string g_self; // this program, for the child runs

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

fs::path photo(int i) {
    return g_dir / ("photo" + std::to_string(i % 12) + ".jpg");
}
fs::path music() {
    return g_dir / "music.wav";
}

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
    return se::ProjectBuilder::build(infos, *se::Preset::named("classic"), settings(), hold, transition, m, 1,
                                     "bench");
}

// ---- child runs: each prints "seconds=<wall>" on success ----

int childExport(int photos) {
    const se::Project p = project(photos);
    const auto start = Clock::now();
    se::SlideshowRenderer(p).render(g_dir / ("export" + std::to_string(photos) + ".mp4"), nullptr);
    std::printf("seconds=%f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

// ---- the show's frames as raw BT.709 4:2:0, drawn once per run ----

constexpr int kWidth = 1920, kHeight = 1080;
constexpr std::size_t kLumaBytes = std::size_t(kWidth) * kHeight;
constexpr std::size_t kChromaBytes = kLumaBytes / 4;
constexpr std::size_t kFrameBytes = kLumaBytes + 2 * kChromaBytes;

fs::path showFrames() {
    return g_dir / "show.yuv";
}

[[noreturn]] void fail(const std::string& what) {
    throw std::runtime_error(what + ": " + std::strerror(errno));
}

// A file of frames read by index, from any thread.
class RawFrames {
  public:
    RawFrames() : m_fd(::open(showFrames().c_str(), O_RDONLY | O_CLOEXEC)) {
        if (m_fd < 0) fail("open " + showFrames().string());
        const auto size = fs::file_size(showFrames());
        if (size != kFrameBytes * kFrames)
            throw std::runtime_error(showFrames().string() + " holds " + std::to_string(size) +
                                     " bytes, not " + std::to_string(kFrameBytes * kFrames));
        posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    }
    ~RawFrames() { ::close(m_fd); }
    RawFrames(const RawFrames&) = delete;
    RawFrames& operator=(const RawFrames&) = delete;

    // Frame i into planes with their own strides.
    void read(std::int64_t i, const se::YCbCrPlanes& to) const {
        std::size_t at = static_cast<std::size_t>(i) * kFrameBytes;
        rows(at, to.y, to.yStride, kWidth, kHeight);
        rows(at + kLumaBytes, to.cb, to.cbStride, kWidth / 2, kHeight / 2);
        rows(at + kLumaBytes + kChromaBytes, to.cr, to.crStride, kWidth / 2, kHeight / 2);
    }

  private:
    void rows(std::size_t at, std::uint8_t* to, int stride, int width, int height) const {
        if (stride == width) return exact(at, to, std::size_t(width) * height);
        for (int r = 0; r < height; ++r)
            exact(at + std::size_t(r) * width, to + std::size_t(r) * stride, width);
    }
    void exact(std::size_t at, std::uint8_t* to, std::size_t bytes) const {
        while (bytes > 0) {
            const ssize_t got = ::pread(m_fd, to, bytes, static_cast<off_t>(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) fail("read " + showFrames().string());
            to += got;
            at += static_cast<std::size_t>(got);
            bytes -= static_cast<std::size_t>(got);
        }
    }
    int m_fd;
};

// Draws every frame of the show as the export does and stores it.
int childFrames() {
    se::FrameRenderer renderer(project(12));
    se::ThreadPool pool(8);
    std::vector<std::uint8_t> frame(kFrameBytes);
    const se::YCbCrPlanes planes{
        frame.data(), kWidth, frame.data() + kLumaBytes, kWidth / 2, frame.data() + kLumaBytes + kChromaBytes,
        kWidth / 2};
    const fs::path part = showFrames().string() + ".part";
    std::FILE* out = std::fopen(part.c_str(), "wb");
    if (!out) fail("create " + part.string());
    for (int i = 0; i < kFrames; ++i) {
        se::toYCbCr420Bt709(renderer.image(double(i) / kFps), planes, pool);
        if (std::fwrite(frame.data(), 1, frame.size(), out) != frame.size()) fail("write " + part.string());
    }
    if (std::fclose(out) != 0) fail("close " + part.string());
    fs::rename(part, showFrames());
    return 0;
}

se::VideoSettings videoSettings(se::VideoCodec codec, const std::string& preset = {}) {
    se::VideoSettings vs = se::VideoWriter::videoSettings(settings(codec));
    if (!preset.empty()) vs.preset = preset;
    return vs;
}

// Encodes the show's frames, read ahead on a second thread into the encoder's
// slots as the export's drawing thread fills them, and returns the seconds it took.
double encodeShow(const fs::path& out, const se::VideoSettings& vs) {
    const RawFrames frames;
    se::YCbCrEncoder encoder(out, vs);
    std::mutex lock;
    std::condition_variable changed;
    std::deque<int> ready, free{0, 1, 2};
    std::exception_ptr error;
    const auto start = Clock::now();
    std::thread reader([&] {
        try {
            for (int i = 0; i < kFrames; ++i) {
                int slot;
                {
                    std::unique_lock l(lock);
                    changed.wait(l, [&] { return !free.empty(); });
                    slot = free.front();
                    free.pop_front();
                }
                frames.read(i, encoder.slot(slot));
                std::lock_guard l(lock);
                ready.push_back(slot);
                changed.notify_all();
            }
        } catch (...) {
            std::lock_guard l(lock);
            error = std::current_exception();
            changed.notify_all();
        }
    });
    try {
        for (int i = 0; i < kFrames; ++i) {
            int slot;
            {
                std::unique_lock l(lock);
                changed.wait(l, [&] { return !ready.empty() || error; });
                if (ready.empty()) std::rethrow_exception(error);
                slot = ready.front();
                ready.pop_front();
            }
            encoder.encode(slot, i);
            std::lock_guard l(lock);
            free.push_back(slot);
            changed.notify_all();
        }
        encoder.finish();
    } catch (...) {
        // The reader waits for free slots: give it all so that it can end.
        {
            std::lock_guard l(lock);
            free = {0, 1, 2, 0, 1, 2};
            changed.notify_all();
        }
        reader.join();
        throw;
    }
    reader.join();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Drawing and conversion alone, as the export's drawing thread does them.
int childRender() {
    se::FrameRenderer renderer(project(12));
    se::ThreadPool pool(8);
    std::vector<std::uint8_t> y(kLumaBytes), cb(kChromaBytes), cr(kChromaBytes);
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i)
        se::toYCbCr420Bt709(renderer.image(double(i) / kFps),
                            {y.data(), kWidth, cb.data(), kWidth / 2, cr.data(), kWidth / 2}, pool);
    std::printf("seconds=%f\n", std::chrono::duration<double>(Clock::now() - start).count());
    return 0;
}

int childEncoder() {
    std::printf("seconds=%f\n", encodeShow(g_dir / "encoder.mp4", videoSettings(se::VideoCodec::h264)));
    return 0;
}

// The PSNR of a file against the show's frames; throws when the decode is not the show.
double showPsnr(const fs::path& file) {
    const RawFrames frames;
    std::vector<std::uint8_t> buffer(kFrameBytes);
    const se::YCbCrPlanes planes{buffer.data(),
                                 kWidth,
                                 buffer.data() + kLumaBytes,
                                 kWidth / 2,
                                 buffer.data() + kLumaBytes + kChromaBytes,
                                 kWidth / 2};
    return se::VideoQuality::ycbcrPsnr(file, kFrames, [&](std::int64_t i) {
        frames.read(i, planes);
        return planes;
    });
}

long bFrames(const fs::path& file);

int childPresets() {
    std::printf(
        "%d frames of the show (1080p30, %d slides with transitions and motion) at the export bit rates\n",
        kFrames, 12);
    std::printf("%-6s %-10s %8s %9s %9s\n", "codec", "preset", "fps", "PSNR dB", "B-frames");
    for (const auto codec : {se::VideoCodec::h264, se::VideoCodec::hevc}) {
        for (const char* preset : {"ultrafast", "superfast", "veryfast", "faster", "fast", "medium"}) {
            const fs::path out = g_dir / "preset.mp4";
            const double seconds = encodeShow(out, videoSettings(codec, preset));
            const double psnr = showPsnr(out);
            std::printf("%-6s %-10s %8.1f %9.2f %9ld\n", codec == se::VideoCodec::hevc ? "hevc" : "h264",
                        preset, kFrames / seconds, psnr, bFrames(out));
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
    std::string output;    // what it printed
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
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buf[4096];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    RunResult r;
    r.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    r.peakMB = usage.ru_maxrss / 1024.0;
    r.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                   usage.ru_stime.tv_usec / 1e6;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("failed: " + args[0] + " " + args[1]);
    if (const auto at = out.find("seconds="); at != std::string::npos)
        r.seconds = std::stod(out.substr(at + 8));
    r.output = std::move(out);
    return r;
}

// B-frames among the decoded pictures of a file, counted by ffprobe.
long bFrames(const fs::path& file) {
    const std::string types = run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-show_entries",
                                   "frame=pict_type", "-of", "csv=p=0", file.string()})
                                  .output;
    return std::count(types.begin(), types.end(), 'B');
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
        graph += "[" + std::to_string(i) +
                 ":v]scale=3840:-2,zoompan=z='min(zoom+0.0008,1.15)':x='iw/2-(iw/zoom/2)':"
                 "y='ih/2-(ih/zoom/2)':d=" +
                 std::to_string(frames) + ":s=1920x1080:fps=30,format=yuv420p,setsar=1[v" +
                 std::to_string(i) + "];";
    }
    args.insert(args.end(), {"-stream_loop", "-1", "-i", music().string()});
    std::string last = "[v0]";
    double offset = 0;
    for (size_t i = 1; i < n; ++i) {
        offset += lengths[i - 1] - kTransition;
        char step[160];
        std::snprintf(step, sizeof step, "%s[v%zu]xfade=transition=fade:duration=1:offset=%.4f[x%zu];",
                      last.c_str(), i, offset, i);
        graph += step;
        last = "[x" + std::to_string(i) + "]";
    }
    graph += last + "format=yuv420p[out]";
    args.insert(args.end(), {"-filter_complex",
                             graph,
                             "-map",
                             "[out]",
                             "-map",
                             std::to_string(n) + ":a",
                             "-t",
                             "60",
                             "-c:v",
                             "libx264",
                             "-preset",
                             vs.preset,
                             "-profile:v",
                             "high",
                             "-b:v",
                             std::to_string(vs.averageBitRate),
                             "-g",
                             "60",
                             "-color_primaries",
                             "bt709",
                             "-color_trc",
                             "bt709",
                             "-colorspace",
                             "bt709",
                             "-c:a",
                             "aac",
                             "-b:a",
                             "256k",
                             "-ar",
                             "48000",
                             "-ac",
                             "2",
                             "-movflags",
                             "+faststart",
                             out.string()});
    return args;
}

std::map<std::string, RunResult> g_results;

void record(benchmark::State& state, const std::string& name, const std::vector<std::string>& args,
            int frames) {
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
    for (auto _ : state)
        record(state, "encoder", {g_self, "--child", "encoder"}, kFrames);
}

void BM_RenderOnly(benchmark::State& state) {
    for (auto _ : state)
        record(state, "render", {g_self, "--child", "render"}, kFrames);
}

void BM_Export12Photos(benchmark::State& state) {
    for (auto _ : state)
        record(state, "export12", {g_self, "--child", "export", "12"}, kFrames);
}

void BM_Export120Photos(benchmark::State& state) {
    for (auto _ : state)
        record(state, "export120", {g_self, "--child", "export", "120"}, kFrames);
}

void BM_FfmpegCommandLine(benchmark::State& state) {
    const auto args = ffmpegCommand(project(12), g_dir / "ffmpeg.mp4");
    for (auto _ : state)
        record(state, "ffmpeg", args, kFrames);
}

} // namespace

BENCHMARK(BM_EncoderOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RenderOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Export12Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Export120Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FfmpegCommandLine)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

// Draws the show's frames once for the encoder's runs; removed again at the end.
struct ShowFrames {
    ShowFrames() {
        fs::remove(showFrames());
        run({g_self, "--child", "frames"});
    }
    ~ShowFrames() {
        std::error_code ignored;
        fs::remove(showFrames(), ignored);
    }
};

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
            if (mode == "frames") return childFrames();
            return 2;
        }
        prepareInputs();
        if (argc >= 2 && std::string(argv[1]) == "--presets") {
            const ShowFrames frames;
            return childPresets();
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::optional<ShowFrames> frames;
    try {
        frames.emplace();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot draw the show's frames: %s\n", e.what());
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(
        {{"BM_EncoderOnly", "the encoder alone on the show's frames (goal: the export <= 1.15 x)"},
         {"BM_RenderOnly", "drawing the show alone"},
         {"BM_FfmpegCommandLine", "the ffmpeg command line's comparable slideshow"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-26s %9s %8s %9s %12s\n", "run (1800 frames 1080p30)", "wall s", "fps", "peak MB",
                "child cpu s");
    for (const auto& [name, r] : g_results)
        std::printf("%-26s %9.1f %8.1f %9.0f %12.1f\n", name.c_str(), r.seconds, kFrames / r.seconds,
                    r.peakMB, r.cpuSeconds);
    std::printf(
        "(the drawing child also builds its renderer and the encoder child opens the frames; their wall time "
        "excludes that, their cpu time does not)\n");
    if (g_results.count("export12") && g_results.count("export120"))
        std::printf("peak memory 12 -> 120 photos: %.0f MB -> %.0f MB\n", g_results["export12"].peakMB,
                    g_results["export120"].peakMB);
    return 0;
}
