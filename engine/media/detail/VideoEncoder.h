// SPDX-License-Identifier: GPL-3.0-or-later
// An H.264 (libx264) or HEVC (libx265) encoder writing one video stream into
// an MP4 with the movie header in front. Configured from VideoSettings alone:
// codec, profile, tag, entropy mode, frame reordering, colour tags (on the
// stream and in the container), bit rate, key-frame interval and preset.
// Private to the engine: includes FFmpeg. Used by one thread; every failure,
// settings it cannot honour included, throws MediaError with its context.
#pragma once

#include <cstdint>
#include <filesystem>

#include "engine/media/VideoSettings.h"
#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/Mp4Output.h"

namespace slideengine {

class VideoEncoder {
  public:
    // Creates the file and writes the header.
    VideoEncoder(const std::filesystem::path& path, const VideoSettings& settings);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // A frame of the encoder's size in limited-range yuv420p whose buffers may be written.
    ff::FramePtr makeFrame() const;
    // Encodes frame with pts = index and writes whatever packets come out.
    void encode(AVFrame* frame, std::int64_t index);
    // Drains the encoder, writes the trailer (moving the header to the front)
    // and closes the file; any failure throws.
    void finish();

  private:
    void drain();

    std::filesystem::path m_path;
    VideoSettings m_settings;
    media::Mp4Output m_output;
    ff::CodecPtr m_codec;
    ff::PacketPtr m_packet;
    AVStream* m_stream = nullptr;
};

} // namespace slideengine
