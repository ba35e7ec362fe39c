// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes the first audio stream of a music file and resamples it to 48 kHz
// stereo, interleaved float. Pull-based: read() decodes only as much as asked.
// Private: includes FFmpeg. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/media/detail/FFmpeg.h"

namespace slideengine {

class AudioDecoder {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Throws MediaError when the file cannot be opened. A file without audio
    // opens; hasAudio() then says so and read() gives nothing.
    explicit AudioDecoder(const std::filesystem::path& path);
    ~AudioDecoder();

    bool hasAudio() const { return m_streamIndex >= 0; }
    // The audio stream's own time range (start, length) in its time base.
    MediaTime start() const { return m_start; }
    MediaTime length() const { return m_length; }
    // The whole file's duration.
    MediaTime fileDuration() const { return m_fileDuration; }

    // Starts again at the beginning of the stream, sample-exact.
    void rewind();
    // Moves close to a time from the stream's start (within a few samples);
    // for random access such as a preview seek.
    void seek(MediaTime fromStart);
    // Writes up to frames stereo frames; fewer only at the end of the stream.
    // Throws MediaError when reading or decoding fails.
    std::size_t read(float* interleaved, std::size_t frames);

private:
    bool refill();
    void resetResampler();
    void resample(const AVFrame* frame);

    std::filesystem::path m_path;
    ff::InputPtr m_input;
    ff::CodecPtr m_codec;
    ff::SwrPtr m_swr;
    ff::PacketPtr m_packet;
    ff::FramePtr m_frame;
    int m_streamIndex = -1;
    MediaTime m_start;
    MediaTime m_length;
    MediaTime m_fileDuration;
    std::vector<float> m_buffer; // decoded, not yet read
    std::size_t m_bufferPos = 0; // in floats
    std::int64_t m_discard = 0;  // frames to drop after a seek
    std::optional<MediaTime> m_seekTarget;
    bool m_inputDone = false;
    bool m_decoderDone = false;
    bool m_resamplerFlushed = false;
};

} // namespace slideengine
