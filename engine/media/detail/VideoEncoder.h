// SPDX-License-Identifier: GPL-3.0-or-later
// An H.264 (libx264, High) or HEVC (libx265, Main, tagged hvc1) encoder writing
// one video stream into an MP4 with the movie header in front and BT.709 tags
// on the stream and the container. Private to the engine: includes FFmpeg.
// Used by one thread; every failure throws MediaError with its context.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/Mp4Output.h"

namespace slideengine {

struct VideoEncoderConfig {
    int width = 0;  // even, > 0
    int height = 0; // even, > 0
    int fps = 0;    // > 0: time base 1/fps, frame i at pts i
    bool hevc = false;
    std::int64_t bitRate = 0; // average, bits per second
    int keyFrameInterval = 0; // at most this many frames from one key frame to the next
    std::string preset;       // empty: the engine's measured default for the codec
    int threads = 0;          // 0: all cores
};

class VideoEncoder {
public:
    // The presets chosen by measurement: the fastest that keeps CABAC and
    // B-frames and stays visually lossless (Y'CbCr PSNR >= 45 dB against the
    // rendered frames) at the export bit rates; see ARCHITECTURE.md.
    static const char* defaultPreset(bool hevc);

    // Creates the file and writes the header.
    VideoEncoder(const std::filesystem::path& path, const VideoEncoderConfig& config);
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // A frame of the encoder's size in yuv420p whose buffers may be written.
    ff::FramePtr makeFrame() const;
    // Encodes frame with pts = index and writes whatever packets come out.
    void encode(AVFrame* frame, std::int64_t index);
    // Drains the encoder, writes the trailer (moving the header to the front)
    // and closes the file; any failure throws.
    void finish();

private:
    void drain();

    std::filesystem::path m_path;
    VideoEncoderConfig m_config;
    media::Mp4Output m_output;
    ff::CodecPtr m_codec;
    ff::PacketPtr m_packet;
    AVStream* m_stream = nullptr;
};

} // namespace slideengine
