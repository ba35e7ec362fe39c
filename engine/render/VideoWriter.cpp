// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/VideoWriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/SlideEngineError.h"
#include "engine/media/detail/VideoEncoder.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/util/RemoveQuietly.h"

namespace slideengine {

namespace {

using Clock = std::chrono::steady_clock;

// Frames in flight between drawing and encoding: one being drawn, one being
// encoded, one spare so a slow frame on either side does not stall the other.
constexpr int kSlots = 3;

// A converted frame waiting for the encoder.
struct Slot {
    ff::FramePtr frame;
};

// Draws frames on its own thread, in order, into free slots.
class FramePipeline {
  public:
    FramePipeline(const VideoWriter::FrameSource& source, VideoEncoder& encoder, std::int64_t frames)
        : m_source(source), m_frames(frames) {
        for (int i = 0; i < kSlots; ++i) {
            m_slots.push_back(Slot{encoder.makeFrame()});
            m_free.push_back(&m_slots.back());
        }
        m_thread = std::thread([this] { run(); });
    }

    ~FramePipeline() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }

    // The next drawn frame, or nothing when none arrived within the wait.
    // Rethrows what drawing threw.
    Slot* next(std::chrono::microseconds wait) {
        std::unique_lock lock(m_mutex);
        if (!m_changed.wait_for(lock, wait, [&] { return !m_ready.empty() || m_error; })) return nullptr;
        if (!m_ready.empty()) {
            Slot* s = m_ready.front();
            m_ready.pop_front();
            return s;
        }
        std::rethrow_exception(m_error);
    }

    void release(Slot* slot) {
        {
            std::lock_guard lock(m_mutex);
            m_free.push_back(slot);
        }
        m_changed.notify_all();
    }

  private:
    void run() {
        // A source that only draws gets the conversion's own threads, made when first needed.
        std::unique_ptr<ThreadPool> pool;
        const RenderSettings& s = m_source.settings;
        for (std::int64_t i = 0; i < m_frames; ++i) {
            Slot* slot;
            {
                std::unique_lock lock(m_mutex);
                m_changed.wait(lock, [&] { return m_stop || !m_free.empty(); });
                if (m_stop) return;
                slot = m_free.front();
                m_free.pop_front();
            }
            try {
                // Double division, as the timeline is asked for i / fps seconds.
                const double t = static_cast<double>(i) / static_cast<double>(s.fps);
                // The encoder may still hold a reference to an earlier use of the buffers.
                ff::check(av_frame_make_writable(slot->frame.get()), "av_frame_make_writable",
                          "frame " + std::to_string(i));
                AVFrame* f = slot->frame.get();
                const YCbCrPlanes planes{f->data[0],     f->linesize[0], f->data[1],
                                         f->linesize[1], f->data[2],     f->linesize[2]};
                if (m_source.ycbcr) {
                    m_source.ycbcr(t, planes);
                } else {
                    const ImageF& image = m_source.image(t);
                    if (image.width != s.width || image.height != s.height)
                        throw SlideEngineError::writerFailed("khung hình " + std::to_string(i) +
                                                             " sai kích thước");
                    if (!pool)
                        pool = std::make_unique<ThreadPool>(
                            std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
                    toYCbCr420Bt709Fast(FrameRows{const_cast<ImageF&>(image), 0, image.height}, planes,
                                        *pool);
                }
            } catch (...) {
                std::lock_guard lock(m_mutex);
                m_error = std::current_exception();
                m_changed.notify_all();
                return;
            }
            {
                std::lock_guard lock(m_mutex);
                m_ready.push_back(slot);
            }
            m_changed.notify_all();
        }
    }

    const VideoWriter::FrameSource& m_source;
    const std::int64_t m_frames;
    std::deque<Slot> m_slots; // stable addresses
    std::mutex m_mutex;       // guards m_free, m_ready, m_error, m_stop
    std::condition_variable m_changed;
    std::deque<Slot*> m_free;
    std::deque<Slot*> m_ready;
    std::exception_ptr m_error;
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace

VideoWriter::VideoWriter(FrameSource source) : m_source(std::move(source)) {}

VideoWriter::VideoWriter(std::shared_ptr<FrameRenderer> renderer) : m_renderer(std::move(renderer)) {
    m_source.settings = m_renderer->project().settings;
    m_source.totalDuration = m_renderer->timeline().totalDuration();
    m_source.image = [r = m_renderer.get()](double t) -> const ImageF& { return r->image(t); };
    m_source.ycbcr = [r = m_renderer.get()](double t, const YCbCrPlanes& planes) { r->drawYCbCr(t, planes); };
}

VideoWriter::~VideoWriter() = default;

std::int64_t VideoWriter::totalFrames(double totalDuration, std::int64_t fps) {
    const double n = std::round(totalDuration * static_cast<double>(fps));
    if (!(n >= 1.0)) return 1;
    return static_cast<std::int64_t>(n);
}

void VideoWriter::validate(const RenderSettings& s, double totalDuration) {
    // 4:2:0 needs whole chroma samples; the encoders and MP4 take sizes up to 16384.
    constexpr std::int64_t kMaxSide = 16384;
    if (s.width <= 0 || s.height <= 0 || s.width % 2 != 0 || s.height % 2 != 0 || s.width > kMaxSide ||
        s.height > kMaxSide)
        throw SlideEngineError::writerFailed("kích thước video không hợp lệ: " + std::to_string(s.width) +
                                             "x" + std::to_string(s.height) +
                                             " (cần chiều rộng và chiều cao chẵn, từ 2 đến 16384)");
    // The key-frame interval 2 x fps must fit the encoders' 32-bit fields.
    if (s.fps <= 0 || s.fps > 1000)
        throw SlideEngineError::writerFailed("tốc độ khung hình không hợp lệ: " + std::to_string(s.fps) +
                                             " (cần từ 1 đến 1000 hình/giây)");
    if (s.resolvedBitrate() <= 0)
        throw SlideEngineError::writerFailed("bitrate không hợp lệ: " + std::to_string(s.resolvedBitrate()));
    if (!std::isfinite(totalDuration) || totalDuration < 0 ||
        totalDuration * static_cast<double>(s.fps) >
            static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        throw SlideEngineError::writerFailed("thời lượng video không hợp lệ");
}

VideoWriter::VideoSettings VideoWriter::videoSettings(const RenderSettings& s) {
    const bool hevc = s.codec == VideoCodec::hevc;
    VideoSettings v;
    v.codec = hevc ? "hevc" : "h264";
    v.encoder = hevc ? "libx265" : "libx264";
    v.profile = hevc ? "main" : "high";
    v.codecTag = hevc ? "hvc1" : "avc1";
    if (!hevc) v.entropyMode = "cabac";
    v.width = static_cast<int>(s.width);
    v.height = static_cast<int>(s.height);
    v.averageBitRate = s.resolvedBitrate();
    v.expectedFrameRate = s.fps;
    v.maxKeyFrameInterval = s.fps * 2;
    // The fastest presets that keep CABAC and B-frames and stay visually
    // lossless at these bit rates, by measurement (bench/export_bench --presets).
    v.preset = hevc ? "ultrafast" : "superfast";
    // Drawing runs beside the encoder on the same cores: left to itself x264
    // starts 1.5 frame threads per core, each holding about 20 MB of frames at
    // 1080p, and takes cores from drawing. A quarter of the cores (at most 8)
    // still encode faster than drawing feeds them and keep the export near
    // 600 MB (4 threads on 15 cores: 605 MB, 6: 645 MB, 8: 690 MB). x265 is
    // the slower side by far and keeps every core (bench/export_bench).
    if (!hevc) {
        const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
        v.encoderThreads = std::clamp((cores + 3) / 4, 2, 8);
    }
    return v;
}

void VideoWriter::write(const std::filesystem::path& path, const std::function<bool()>& isCancelled,
                        const std::function<void(const RenderProgress&)>& progress) {
    const RenderSettings& s = m_source.settings;
    validate(s, m_source.totalDuration);
    if (!m_source.image && !m_source.ycbcr) throw SlideEngineError::writerFailed("không có nguồn khung hình");
    const VideoSettings vs = videoSettings(s);
    const std::int64_t n = totalFrames(m_source.totalDuration, s.fps);

    removeQuietly(path);
    // Cancelled before the start: not a single frame is drawn.
    if (isCancelled()) throw SlideEngineError::cancelled();
    // From the moment the file may exist, every failure removes it.
    struct Cleanup {
        const std::filesystem::path& path;
        bool armed = true;
        ~Cleanup() {
            if (armed) removeQuietly(path);
        }
    } cleanup{path};

    std::unique_ptr<VideoEncoder> encoder;
    try {
        encoder = std::make_unique<VideoEncoder>(path, vs);
    } catch (const MediaError& e) {
        throw SlideEngineError::writerFailed(e.userText(path.string()));
    }

    {
        FramePipeline pipeline(m_source, *encoder, n);
        const auto start = Clock::now();
        auto lastReport = Clock::time_point::min();
        for (std::int64_t i = 0; i < n; ++i) {
            if (isCancelled()) throw SlideEngineError::cancelled();
            Slot* slot = nullptr;
            while (!(slot = pipeline.next(std::chrono::milliseconds(1)))) {
                if (isCancelled()) throw SlideEngineError::cancelled();
            }
            if (isCancelled()) throw SlideEngineError::cancelled();
            try {
                encoder->encode(slot->frame.get(), i);
            } catch (const MediaError& e) {
                throw SlideEngineError::writerFailed(e.userText(path.string()));
            }
            pipeline.release(slot);
            const auto now = Clock::now();
            if (lastReport == Clock::time_point::min() || now - lastReport > std::chrono::milliseconds(250) ||
                i == n - 1) {
                lastReport = now;
                if (progress)
                    progress(RenderProgress{RenderProgress::Phase::video, i + 1, n,
                                            std::chrono::duration<double>(now - start).count()});
            }
        }
    }
    try {
        encoder->finish();
    } catch (const MediaError& e) {
        throw SlideEngineError::writerFailed(e.userText(path.string()));
    }
    cleanup.armed = false;
}

} // namespace slideengine
