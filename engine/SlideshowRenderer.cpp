// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SlideshowRenderer.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/SlideEngineError.h"
#include "engine/audio/AudioMuxer.h"
#include "engine/audio/EncodedMusic.h"
#include "engine/audio/MusicComposer.h"
#include "engine/model/Timeline.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/VideoWriter.h"
#include "engine/util/RemoveQuietly.h"
#include "engine/util/Uuid.h"

namespace slideengine {

namespace {

constexpr std::size_t kEncodingStack = 8 * 1024 * 1024;

// Runs a function on a new thread with the given stack size and waits for it;
// what the function throws is rethrown here.
void runOnDedicatedThread(std::size_t stackBytes, const std::function<void()>& fn) {
    struct Job {
        const std::function<void()>* fn;
        std::exception_ptr error;
    } job{&fn, nullptr};
    pthread_attr_t attr;
    if (int rc = pthread_attr_init(&attr))
        throw std::system_error(rc, std::generic_category(), "pthread_attr_init");
    std::unique_ptr<pthread_attr_t, int (*)(pthread_attr_t*)> attrGuard(&attr, pthread_attr_destroy);
    if (int rc = pthread_attr_setstacksize(&attr, stackBytes))
        throw std::system_error(rc, std::generic_category(), "pthread_attr_setstacksize");
    pthread_t thread;
    const int rc = pthread_create(
        &thread, &attr,
        [](void* p) -> void* {
            auto* j = static_cast<Job*>(p);
            try {
                (*j->fn)();
            } catch (...) {
                j->error = std::current_exception();
            }
            return nullptr;
        },
        &job);
    if (rc) throw std::system_error(rc, std::generic_category(), "pthread_create");
    pthread_join(thread, nullptr);
    if (job.error) std::rethrow_exception(job.error);
}

struct RemoveOnExit {
    std::filesystem::path path;
    ~RemoveOnExit() { removeQuietly(path); }
};

[[noreturn]] void throwErrno(const std::string& what, const std::filesystem::path& path) {
    throw std::filesystem::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// A file descriptor closed on every exit; close() reports the error of a checked close.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    int close() {
        const int rc = ::close(fd);
        fd = -1;
        return rc;
    }
};

// Copies a file into a new file (which must not exist) and flushes it to disk.
void copyAndFlush(const std::filesystem::path& from, const std::filesystem::path& to) {
    Fd in{::open(from.c_str(), O_RDONLY | O_CLOEXEC)};
    if (in.fd < 0) throwErrno("open", from);
    Fd out{::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (out.fd < 0) throwErrno("open", to);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(in.fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            throwErrno("read", from);
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out.fd, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR) continue;
                throwErrno("write", to);
            }
            done += put;
        }
    }
    if (::fsync(out.fd) != 0) throwErrno("fsync", to);
    if (out.close() != 0) throwErrno("close", to);
}

// The music encoded on a thread of its own while the video is drawn: AAC
// encoding takes about a core for a few seconds, which would otherwise follow
// the whole video pass. Ends (asked to stop, and joined) when destroyed.
class MusicEncoding {
  public:
    MusicEncoding(const MusicTrack& music, MediaTime length, std::filesystem::path spool,
                  std::function<bool()> isCancelled)
        : m_isCancelled(std::move(isCancelled)) {
        m_thread = std::thread([this, music, length, spool = std::move(spool)] {
            try {
                m_music.emplace(EncodedMusic::encode(music, length, spool,
                                                     [this] { return m_stop.load() || m_isCancelled(); }));
            } catch (...) {
                m_error = std::current_exception();
                m_failed.store(true);
            }
        });
    }
    ~MusicEncoding() {
        m_stop.store(true);
        if (m_thread.joinable()) m_thread.join();
    }
    MusicEncoding(const MusicEncoding&) = delete;
    MusicEncoding& operator=(const MusicEncoding&) = delete;

    // True once the encoding failed: the video need not go on.
    bool failed() const { return m_failed.load(); }

    // Waits for the end; rethrows what the encoding threw.
    const EncodedMusic& result() {
        if (m_thread.joinable()) m_thread.join();
        if (m_error) std::rethrow_exception(m_error);
        return *m_music;
    }

  private:
    std::function<bool()> m_isCancelled;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_failed{false};
    std::optional<EncodedMusic> m_music; // written by the thread, read after the join
    std::exception_ptr m_error;          // the same
    std::thread m_thread;                // last: started once the members exist
};

void syncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

SlideshowRenderer::SlideshowRenderer(Project project) : m_project(std::move(project)) {}

void SlideshowRenderer::cancel() {
    std::lock_guard lock(m_lock);
    m_cancelled = true;
}

bool SlideshowRenderer::isCancelled() const {
    std::lock_guard lock(m_lock);
    return m_cancelled;
}

void SlideshowRenderer::render(const std::filesystem::path& destination,
                               const std::function<void(const RenderProgress&)>& progress) {
    if (m_project.slides.empty()) throw SlideEngineError::noImages();
    // Music the audio step would refuse fails the export now, not after the
    // whole video has been encoded in vain.
    if (m_project.music) MusicComposer::usableSource(m_project.music->url);
    auto report = [&](const RenderProgress& p) {
        if (progress) progress(p);
    };

    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    const RemoveOnExit videoPass{temp / ("velmora-" + Uuid::random().string() + ".mp4")};
    const RemoveOnExit muxed{temp / ("velmora-" + Uuid::random().string() + "-mux.mp4")};
    const std::string musicSpool = "velmora-" + Uuid::random().string() + ".aac";

    // The video's length is known before a frame is drawn: n frames at fps.
    std::optional<MusicEncoding> music;
    auto startMusic = [&] {
        const RenderSettings& s = m_project.settings;
        const double duration = Timeline(m_project.slides).totalDuration();
        VideoWriter::validate(s, duration);
        const MediaTime length(VideoWriter::totalFrames(duration, s.fps), static_cast<std::int32_t>(s.fps));
        music.emplace(*m_project.music, length, temp / musicSpool, [this] { return isCancelled(); });
    };

    try {
        runOnDedicatedThread(kEncodingStack, [&] {
            // Cancelled before the start: no renderer is built, no photo decoded.
            if (isCancelled()) throw SlideEngineError::cancelled();
            auto renderer = std::make_shared<FrameRenderer>(m_project);
            if (m_project.music) startMusic();
            VideoWriter writer(renderer);
            // Music that cannot be encoded ends the video too: its error is the one reported.
            writer.write(
                videoPass.path, [&] { return isCancelled() || (music && music->failed()); }, report);
        });
    } catch (const SlideEngineError& e) {
        if (e.kind() == SlideEngineError::Kind::cancelled && music && music->failed() && !isCancelled())
            music->result(); // throws the music's error
        throw;
    }

    std::filesystem::path finished = videoPass.path;
    if (m_project.music) {
        if (isCancelled()) throw SlideEngineError::cancelled();
        report(RenderProgress{RenderProgress::Phase::audio, 0, 1, 0});
        const EncodedMusic& encoded = music->result();
        if (AudioMuxer::videoLength(videoPass.path) == encoded.length()) {
            AudioMuxer::mux(videoPass.path, encoded, muxed.path, [this] { return isCancelled(); });
        } else {
            // A video of another length than its frames promise: compose the music again for what is there.
            std::fprintf(
                stderr, "[export] the video's length differs from its frames'; the music is encoded again\n");
            AudioMuxer::mux(videoPass.path, *m_project.music, muxed.path, [this] { return isCancelled(); });
        }
        finished = muxed.path;
    }
    if (isCancelled()) throw SlideEngineError::cancelled();
    install(finished, destination);
    report(RenderProgress{RenderProgress::Phase::done, 1, 1, 0});
}

void SlideshowRenderer::install(const std::filesystem::path& finished,
                                const std::filesystem::path& destination) {
    const std::filesystem::path absolute = std::filesystem::absolute(destination);
    const std::filesystem::path folder = absolute.parent_path();
    std::string extension = absolute.extension().string();
    if (!extension.empty()) extension.erase(0, 1);
    const RemoveOnExit staging{folder / (".velmora-" + Uuid::random().string() + "." + extension)};

    std::error_code ec;
    std::filesystem::rename(finished, staging.path, ec);
    if (ec == std::errc::cross_device_link) {
        // The temporary folder is on another file system: copy beside the
        // destination first, so the final step is still a rename in one folder.
        copyAndFlush(finished, staging.path);
        removeQuietly(finished);
    } else if (ec) {
        throw std::filesystem::filesystem_error("rename", finished, staging.path, ec);
    }
    // One rename replaces an existing file atomically or creates the destination.
    std::filesystem::rename(staging.path, absolute);
    syncFolder(folder);
}

} // namespace slideengine
