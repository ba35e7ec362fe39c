// SPDX-License-Identifier: GPL-3.0-or-later
// The composed music as a pull-based PCM source: 48 kHz stereo, interleaved
// float, the pieces decoded from the music file as they come and the volume
// envelope applied per sample. Silence fills whatever the music does not cover
// up to the length. The export's muxer reads it once from the start; the live
// preview reads it in real time and seeks. Used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/MusicComposer.h"

namespace slideengine {

class AudioDecoder;

class ComposedAudioSource {
public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;

    // Opens the music file again (MediaError when it cannot be read).
    ComposedAudioSource(const MusicComposer::Result& music, MediaTime length);
    ~ComposedAudioSource();
    ComposedAudioSource(const ComposedAudioSource&) = delete;
    ComposedAudioSource& operator=(const ComposedAudioSource&) = delete;

    // The length in frames at 48 kHz (rounded to the nearest frame).
    std::int64_t totalFrames() const { return m_totalFrames; }
    std::int64_t position() const { return m_position; }

    // Fills up to frames stereo frames and returns how many; 0 at the end.
    // Throws MediaError when decoding fails.
    std::size_t read(float* interleaved, std::size_t frames);
    // The next read starts at this frame (clamped to [0, totalFrames]).
    void seek(std::int64_t frame);

private:
    struct Span {
        std::int64_t begin; // frames in the composed track
        std::int64_t end;
    };

    void position(std::size_t piece, std::int64_t offset);

    MusicComposer::Result m_music;
    std::unique_ptr<AudioDecoder> m_decoder;
    std::vector<Span> m_spans; // one per piece
    std::int64_t m_totalFrames = 0;
    std::int64_t m_position = 0;
    // Where the decoder stands: the piece and the frame of the composed track it
    // would give next; -1 when it must be positioned first.
    std::int64_t m_decoderPiece = -1;
    std::int64_t m_decoderAt = -1;
    bool m_sourceEnded = false; // the source ran out inside the current piece
};

} // namespace slideengine
