// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a whole project into a silent MP4, frame by frame: every instant i/fps
// of the timeline is drawn, converted to BT.709 Y'CbCr 4:2:0 and encoded
// (H.264 High or HEVC Main) at the settings' average bit rate.
//
// Threads: write() blocks the thread that calls it and encodes there; drawing
// runs one frame ahead on a second thread of the writer's own, so frame i+1 is
// drawn while the encoder takes frame i. Frames pass between them through a
// small bounded queue, in order; nothing is ever dropped. Both callbacks are
// called only from the thread that runs write().
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/media/VideoSettings.h"
#include "engine/model/RenderSettings.h"
#include "engine/render/RenderProgress.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/Image.h"

namespace slideengine {

class FrameRenderer;

class VideoWriter {
public:
    // What the writer draws from: the settings, the timeline's length in
    // seconds and the frame of an instant. image() is called from one thread
    // (not the caller's), in frame order, and must return a frame of the
    // settings' size that stays valid until its next call; what it throws ends
    // the export unchanged.
    struct FrameSource {
        RenderSettings settings;
        double totalDuration = 0;
        std::function<const ImageF&(double seconds)> image;
        // When set, used instead of image (which may then be empty): writes
        // the frame of an instant straight into the encoder's planes, same
        // thread and order rules.
        std::function<void(double seconds, const YCbCrPlanes& planes)> ycbcr = {};
    };

    using VideoSettings = slideengine::VideoSettings;

    // Draws every frame with renderer.image(at:), on the writer's drawing thread.
    explicit VideoWriter(std::shared_ptr<FrameRenderer> renderer);
    explicit VideoWriter(FrameSource source);
    ~VideoWriter();

    const RenderSettings& settings() const { return m_source.settings; }

    // Writes the whole file at path (an existing file is replaced); the file is
    // complete when this returns. isCancelled is tested before every frame and
    // every millisecond while waiting; progress comes at most every 0.25 s plus
    // the last frame. Settings an encoder cannot take (fps <= 0, a zero or odd
    // size) fail with writerFailed before any file is touched. Any failure after
    // the file was created removes it.
    void write(const std::filesystem::path& path, const std::function<bool()>& isCancelled,
               const std::function<void(const RenderProgress&)>& progress);

    // The encoder's output settings for a project's render settings; the
    // encoder is configured from these alone.
    static VideoSettings videoSettings(const RenderSettings& settings);
    // max(1, round(totalDuration x fps)), half away from zero.
    static std::int64_t totalFrames(double totalDuration, std::int64_t fps);
    // Throws writerFailed with a clear text for settings no encoder can take.
    static void validate(const RenderSettings& settings, double totalDuration);

private:
    FrameSource m_source;
    std::shared_ptr<FrameRenderer> m_renderer; // the source's renderer, when built from one
};

} // namespace slideengine
