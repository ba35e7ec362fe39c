// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/ComposedAudioSource.h"

#include <algorithm>
#include <cstring>

#include "engine/media/detail/AudioDecoder.h"

namespace slideengine {

// Keeps its own copy of the composed result, so the caller's may go away. The decoder is opened
// here, before any read.
ComposedAudioSource::ComposedAudioSource(const MusicComposer::Result& music, MediaTime length)
    : m_music(music), m_decoder(std::make_unique<AudioDecoder>(music.track.source)) {
    m_totalFrames = std::max<std::int64_t>(0, length.convertedTo(kSampleRate).value);
    for (const auto& p : m_music.track.pieces) {
        // Both ends rounded on their own, so pieces stay back to back without drift.
        m_spans.push_back({p.at.convertedTo(kSampleRate).value, (p.at + p.duration).convertedTo(kSampleRate).value});
    }
}

// Defined here because unique_ptr needs the complete AudioDecoder, which the header only declares.
ComposedAudioSource::~ComposedAudioSource() = default;

// Moves no decoder: it only marks the decoder's place as stale, and the next read() that meets
// music positions it.
void ComposedAudioSource::seek(std::int64_t frame) {
    m_position = std::clamp<std::int64_t>(frame, 0, m_totalFrames);
    m_decoderPiece = -1;
}

// Every piece plays the source from its first frame, so an offset into the piece is also the
// offset into the file.
void ComposedAudioSource::position(std::size_t piece, std::int64_t offset) {
    if (offset == 0)
        m_decoder->rewind();
    else
        m_decoder->seek(MediaTime(offset, kSampleRate));
    m_decoderPiece = static_cast<std::int64_t>(piece);
    m_decoderAt = m_spans[piece].begin + offset;
    m_sourceEnded = false;
}

std::size_t ComposedAudioSource::read(float* out, std::size_t frames) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(frames), m_totalFrames - m_position));
    std::size_t done = 0;
    while (done < n) {
        const std::int64_t pos = m_position + static_cast<std::int64_t>(done);
        // Finds the first span ending after pos, which needs the spans in time order. Ends are
        // exclusive: with spans 0 to 48000 and 48000 to 96000, position 48000 belongs to the
        // second.
        auto it = std::upper_bound(m_spans.begin(), m_spans.end(), pos,
                                   [](std::int64_t p, const Span& s) { return p < s.end; });
        float* dst = out + done * kChannels;
        if (it == m_spans.end() || pos < it->begin) {
            // Not covered by music: silence up to the next piece.
            const std::int64_t until = it == m_spans.end() ? m_totalFrames : it->begin;
            const std::size_t count = static_cast<std::size_t>(std::min<std::int64_t>(until - pos, n - done));
            std::memset(dst, 0, count * kChannels * sizeof(float));
            done += count;
            continue;
        }
        const std::size_t piece = static_cast<std::size_t>(it - m_spans.begin());
        // Consecutive reads inside one piece continue without a seek; a new piece or a jump
        // repositions the decoder.
        if (m_decoderPiece != static_cast<std::int64_t>(piece) || m_decoderAt != pos) position(piece, pos - it->begin);
        const std::size_t want = static_cast<std::size_t>(std::min<std::int64_t>(it->end - pos, n - done));
        std::size_t got = m_sourceEnded ? 0 : m_decoder->read(dst, want);
        if (got < want) {
            // The source held less than its stated length: the rest of the piece is silent.
            m_sourceEnded = true;
            std::memset(dst + got * kChannels, 0, (want - got) * kChannels * sizeof(float));
        }
        for (std::size_t i = 0; i < want; ++i) {
            // The gain follows the time in the composed track, not in the source, so a repeated
            // piece does not restart the envelope.
            const float g = m_music.audioMix.gain(MediaTime(pos + static_cast<std::int64_t>(i), kSampleRate));
            dst[i * 2] *= g;
            dst[i * 2 + 1] *= g;
        }
        // Advances by the full count even when the source ran short. Otherwise the next read would
        // look like a jump and seek again inside the silent rest.
        m_decoderAt = pos + static_cast<std::int64_t>(want);
        done += want;
    }
    m_position += static_cast<std::int64_t>(n);
    return n;
}

} // namespace slideengine
