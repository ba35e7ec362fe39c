// SPDX-License-Identifier: GPL-3.0-or-later
// The export of a slideshow of 12-megapixel JPEGs with music at 1080p30, as
// the velmora program's unattended run makes it from a folder of twelve and of
// a hundred and twenty photos, against the encoder alone taking the very
// frames of the bench's 60-second show (all slides, transitions and motion,
// drawn once beforehand and read back from a raw 4:2:0 file) with the same
// settings, per frame. Also: HEVC, through the engine's export of that show,
// against the HEVC encoder alone; drawing alone in CPU-ms per frame (median
// over the show), banded against whole float frames; the peak memory of every
// run's whole process; the ffmpeg command-line tool making a comparable
// slideshow; and the picture of the export's frames against whole frames.
// Each run is a child process, so its wall time, CPU time and peak memory are
// its own. With --presets: the speed and the Y'CbCr PSNR of each x264/x265
// preset on the show's frames at the export bit rates; a decode that fails or
// gives other frames than were encoded ends the run with an error, never a score.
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
#include "engine/util/ProcessMemory.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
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

// The engine's export of the bench show (the program has no codec choice on
// its command line: HEVC is measured here).
int childExport(int photos, se::VideoCodec codec) {
    se::Project p = project(photos);
    p.settings.codec = codec;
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

double processCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Drawing alone, as the export's drawing thread does it: straight into the
// encoder's planes (bands), or (wholeFrames) today's whole float frame and
// its exact conversion afterwards. Prints the median CPU time per frame of
// the whole process, preparations of the slides included.
int childRender(bool wholeFrames) {
    se::FrameRenderer renderer(project(12));
    se::ThreadPool pool(8);
    std::vector<std::uint8_t> y(kLumaBytes), cb(kChromaBytes), cr(kChromaBytes);
    const se::YCbCrPlanes planes{y.data(), kWidth, cb.data(), kWidth / 2, cr.data(), kWidth / 2};
    std::vector<double> cpu;
    const auto start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        const double before = processCpuSeconds();
        if (wholeFrames)
            se::toYCbCr420Bt709(renderer.image(double(i) / kFps), planes, pool);
        else
            renderer.drawYCbCr(double(i) / kFps, planes);
        cpu.push_back(processCpuSeconds() - before);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::sort(cpu.begin(), cpu.end());
    std::printf("seconds=%f cpu_ms_median=%f cpu_ms_p90=%f\n", seconds, 1000 * cpu[cpu.size() / 2],
                1000 * cpu[cpu.size() * 9 / 10]);
    return 0;
}

// The export's frames against today's whole frames with their exact
// conversion, every tenth frame of the show: Y'CbCr PSNR and the largest
// difference of a code.
int childPicture() {
    se::FrameRenderer drawn(project(12));
    se::FrameRenderer whole(project(12));
    se::ThreadPool pool(8);
    std::vector<std::uint8_t> a(kFrameBytes), b(kFrameBytes);
    auto view = [](std::vector<std::uint8_t>& f) {
        return se::YCbCrPlanes{f.data(), kWidth, f.data() + kLumaBytes, kWidth / 2,
                               f.data() + kLumaBytes + kChromaBytes, kWidth / 2};
    };
    double squared = 0;
    int worst = 0;
    for (int i = 0; i < kFrames; i += 10) {
        drawn.drawYCbCr(double(i) / kFps, view(a));
        se::toYCbCr420Bt709(whole.image(double(i) / kFps), view(b), pool);
        for (std::size_t k = 0; k < kFrameBytes; ++k) {
            const int d = std::abs(int(a[k]) - int(b[k]));
            worst = std::max(worst, d);
            squared += double(d) * d;
        }
    }
    const double samples = double(kFrameBytes) * ((kFrames + 9) / 10);
    std::printf("psnr=%f worst=%d\n", squared > 0 ? 10 * std::log10(255.0 * 255.0 * samples / squared) : 99.0,
                worst);
    return 0;
}

int childEncoder(se::VideoCodec codec) {
    std::printf("seconds=%f\n", encodeShow(g_dir / "encoder.mp4", videoSettings(codec)));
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
std::map<std::string, long> g_frames; // frames of each run

// The velmora program next to this bench in the build tree (VELMORA_PROGRAM overrides).
fs::path program() {
    if (const char* path = std::getenv("VELMORA_PROGRAM")) return path;
    return fs::path(g_self).parent_path().parent_path() / "app" / "velmora";
}

// A folder holding n of the bench's photos (hard links), as a user picks one.
fs::path showFolder(int photos) {
    const fs::path dir = g_dir / ("folder" + std::to_string(photos));
    fs::create_directories(dir);
    for (int i = 0; i < photos; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "photo%03d.jpg", i);
        const fs::path link = dir / name;
        if (fs::exists(link)) continue;
        std::error_code failed;
        fs::create_hard_link(photo(i), link, failed);
        if (failed) fs::copy_file(photo(i), link);
    }
    return dir;
}

// Video frames in a file, counted by ffprobe.
long videoFrames(const fs::path& file) {
    const RunResult r = run({"ffprobe", "-v", "error", "-select_streams", "v:0", "-count_packets", "-show_entries",
                             "stream=nb_read_packets", "-of", "csv=p=0", file.string()});
    return std::stol(r.output);
}

// Runs a child; its time is reported as the time for the show's kFrames
// frames at the rate it ran, so that runs of other lengths compare.
void record(benchmark::State& state, const std::string& name, const std::vector<std::string>& args,
            const std::optional<fs::path>& output = std::nullopt) {
    RunResult r;
    long frames = kFrames;
    try {
        r = run(args);
        if (output) frames = videoFrames(*output);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    state.SetIterationTime(r.seconds * kFrames / double(frames));
    state.counters["frames"] = double(frames);
    state.counters["fps"] = frames / r.seconds;
    state.counters["peakMB"] = r.peakMB;
    state.counters["cpuMsPerFrame"] = 1000 * r.cpuSeconds / double(frames);
    g_results[name] = r;
    g_frames[name] = frames;
}

void BM_EncoderOnly(benchmark::State& state) {
    for (auto _ : state)
        record(state, "encoder", {g_self, "--child", "encoder"});
}

void BM_EncoderOnlyHevc(benchmark::State& state) {
    for (auto _ : state)
        record(state, "encoder hevc", {g_self, "--child", "encoder", "hevc"});
}

void BM_DrawingOnly(benchmark::State& state) {
    for (auto _ : state)
        record(state, "drawing", {g_self, "--child", "render"});
}

void BM_DrawingWholeFrames(benchmark::State& state) {
    for (auto _ : state)
        record(state, "drawing whole frames", {g_self, "--child", "render", "whole"});
}

// The program's own unattended run with music, as a user starts it.
void programRun(benchmark::State& state, int photos) {
    const fs::path out = g_dir / ("program" + std::to_string(photos) + ".mp4");
    const std::vector<std::string> args{program().string(), "--folder", showFolder(photos).string(), "--music",
                                        music().string(),   "--auto-export", out.string()};
    for (auto _ : state)
        record(state, "program " + std::to_string(photos), args, out);
}
void BM_Program12Photos(benchmark::State& state) {
    programRun(state, 12);
}
void BM_Program120Photos(benchmark::State& state) {
    programRun(state, 120);
}

void BM_ExportHevc12Photos(benchmark::State& state) {
    for (auto _ : state)
        record(state, "export hevc 12", {g_self, "--child", "export", "12", "hevc"});
}

void BM_ExportHevc120Photos(benchmark::State& state) {
    for (auto _ : state)
        record(state, "export hevc 120", {g_self, "--child", "export", "120", "hevc"});
}

void BM_FfmpegCommandLine(benchmark::State& state) {
    const auto args = ffmpegCommand(project(12), g_dir / "ffmpeg.mp4");
    for (auto _ : state)
        record(state, "ffmpeg", args);
}

} // namespace

BENCHMARK(BM_EncoderOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_EncoderOnlyHevc)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DrawingOnly)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_DrawingWholeFrames)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Program12Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Program120Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ExportHevc12Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ExportHevc120Photos)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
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
    se::returnLargeBuffersToTheSystem(); // as the program does
    if (VIPS_INIT(argv[0]) != 0) return 1;
    g_self = fs::read_symlink("/proc/self/exe").string();
    const char* dir = std::getenv("VELMORA_BENCH_DIR");
    g_dir = dir ? fs::path(dir) : fs::temp_directory_path() / ("velmora-bench-" + std::to_string(getuid()));
    fs::create_directories(g_dir);
    try {
        if (argc >= 3 && std::string(argv[1]) == "--child") {
            const std::string mode = argv[2];
            const bool hevc = argc > 4 && std::string(argv[4]) == "hevc";
            if (mode == "export")
                return childExport(argc > 3 ? std::atoi(argv[3]) : 12, hevc ? se::VideoCodec::hevc : se::VideoCodec::h264);
            if (mode == "encoder")
                return childEncoder(argc > 3 && std::string(argv[3]) == "hevc" ? se::VideoCodec::hevc
                                                                                : se::VideoCodec::h264);
            if (mode == "render") return childRender(argc > 3 && std::string(argv[3]) == "whole");
            if (mode == "picture") return childPicture();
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
        {{"BM_EncoderOnly", "the encoder alone on the show's frames (aim: the program <= 1.3 x, goal 1.15 x)"},
         {"BM_EncoderOnlyHevc", "the HEVC encoder alone on the show's frames"},
         {"BM_DrawingWholeFrames", "drawing whole float frames and converting them afterwards"},
         {"BM_FfmpegCommandLine", "the ffmpeg command line's comparable slideshow"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n%-22s %7s %9s %8s %9s %12s\n", "run (1080p30)", "frames", "wall s", "fps", "peak MB",
                "cpu ms/frame");
    for (const auto& [name, r] : g_results)
        std::printf("%-22s %7ld %9.1f %8.1f %9.0f %12.1f\n", name.c_str(), g_frames[name], r.seconds,
                    g_frames[name] / r.seconds, r.peakMB, 1000 * r.cpuSeconds / double(g_frames[name]));
    std::printf("(the drawing children also build their renderer and the encoder children open the frames; their "
                "wall time excludes that, their cpu time does not)\n");
    auto has = [](const char* name) { return g_results.count(name) != 0; };
    auto perFrame = [](const char* name) { return g_results[name].seconds / double(g_frames[name]); };
    auto value = [](const char* name, const char* key) {
        const std::string& out = g_results[name].output;
        const auto at = out.find(std::string(key) + "=");
        return at == std::string::npos ? NAN : std::stod(out.substr(at + std::strlen(key) + 1));
    };
    if (has("program 12") && has("encoder"))
        std::printf("export (the program, with music) / encoder alone, per frame: %.2f x (aim <= 1.3, goal 1.15)\n",
                    perFrame("program 12") / perFrame("encoder"));
    if (has("export hevc 12") && has("encoder hevc"))
        std::printf("HEVC export / HEVC encoder alone, per frame: %.2f x\n",
                    perFrame("export hevc 12") / perFrame("encoder hevc"));
    if (has("drawing"))
        std::printf("drawing alone: %.1f CPU-ms per frame, median over the show (aim <= 15); 90th percentile %.1f\n",
                    value("drawing", "cpu_ms_median"), value("drawing", "cpu_ms_p90"));
    if (has("drawing whole frames"))
        std::printf("drawing whole float frames, then converting: %.1f CPU-ms per frame, median\n",
                    value("drawing whole frames", "cpu_ms_median"));
    for (const char* codec : {"program", "export hevc"}) {
        const std::string a = std::string(codec) + " 12", b = std::string(codec) + " 120";
        if (has(a.c_str()) && has(b.c_str()))
            std::printf("peak memory, %s, 12 -> 120 photos: %.0f MB -> %.0f MB (aim <= 600)\n", codec,
                        g_results[a].peakMB, g_results[b].peakMB);
    }
    try {
        const RunResult picture = run({g_self, "--child", "picture"});
        std::printf("picture, every tenth frame of the show against whole frames: %s", picture.output.c_str());
    } catch (const std::exception& e) {
        std::printf("picture check failed: %s\n", e.what());
    }
    return 0;
}
