// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's one entry point for exporting a project to a finished MP4.
//
// render() encodes the video on a dedicated thread (8 MiB stack) into a work
// file in the temporary folder while, with music, a second thread encodes the
// music for the video's length (EncodedMusic); then AudioMuxer copies both
// into a second work file, and finally the result moves over the destination
// through a hidden staging file in the destination's folder, in one rename.
// Work files are "velmora-<UUID>.mp4", "velmora-<UUID>.aac" (the music's
// packets) and "velmora-<UUID>-mux.mp4"; the staging file is
// ".velmora-<UUID>.<extension>". All are removed on every
// exit; an existing destination is replaced only after the whole export
// succeeded, so a cancelled or failed export leaves it byte for byte as it was.
//
// Threads: render() blocks its caller until the export ends (the application
// calls it from a worker, never from the UI thread). cancel() may be called
// from any thread; the flag is never cleared. Progress comes from the encoding
// thread during the video phase and from the caller's thread afterwards, never
// from two threads at once.
#pragma once

#include <filesystem>
#include <functional>
#include <mutex>

#include "engine/model/Project.h"
#include "engine/render/RenderProgress.h"

namespace slideengine {

class SlideshowRenderer {
  public:
    explicit SlideshowRenderer(Project project);

    const Project& project() const { return m_project; }

    // Errors: noImages for a project without slides (nothing touched); music
    // the audio step cannot use (noAudioTrack, MediaError) before any frame is
    // drawn, nothing touched; the
    // frame renderer's and the video writer's errors, cancelled included; the
    // music encoding's and the muxer's errors, cancelled included (both test
    // the flag between packets; music that fails to encode ends the video pass
    // early with its own error);
    // cancelled after the video pass or the audio step; file errors of the
    // final move (std::filesystem::filesystem_error).
    void render(const std::filesystem::path& destination,
                const std::function<void(const RenderProgress&)>& progress);

    void cancel();
    bool isCancelled() const;

  private:
    // Moves a finished file over the destination: rename into a staging file
    // beside it (copy and flush when the two folders are on different file
    // systems), then rename over the destination.
    static void install(const std::filesystem::path& finished, const std::filesystem::path& destination);

    const Project m_project;
    mutable std::mutex m_lock; // guards m_cancelled only, never held across other work
    bool m_cancelled = false;
};

} // namespace slideengine
