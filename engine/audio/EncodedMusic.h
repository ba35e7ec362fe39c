// SPDX-License-Identifier: GPL-3.0-or-later
// The composed music of an export encoded once, as AAC-LC stereo at 48 kHz,
// into a work file of packets. The export encodes it on a thread of its own
// while the video is drawn, so that the step after the video only copies
// packets (AudioMuxer::mux). The work file is removed with the object.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/media/MediaTime.h"
#include "engine/model/MusicTrack.h"

namespace slideengine {

class EncodedMusic {
  public:
    // Composes the music over length and encodes it into the work file at
    // spool (replaced when it exists). Errors: the composer's unchanged
    // (noAudioTrack, MediaError) before any packet exists; writerFailed
    // "reader: ..." when decoding the music fails, writerFailed with the
    // library's or the system's text when encoding or writing fails; cancelled
    // when isCancelled (tested between packets) turns true. The work file is
    // removed after any failure.
    static EncodedMusic encode(const MusicTrack& music, MediaTime length, const std::filesystem::path& spool,
                               const std::function<bool()>& isCancelled = {});

    EncodedMusic(EncodedMusic&&) noexcept;
    EncodedMusic& operator=(EncodedMusic&&) noexcept;
    ~EncodedMusic();

    // The length it was composed over.
    MediaTime length() const;

    // Engine-private: the encoder's parameters and packets, for the muxer.
    struct State;
    const State& state() const { return *m_state; }

  private:
    explicit EncodedMusic(std::unique_ptr<State> state);
    std::unique_ptr<State> m_state;
};

} // namespace slideengine
