// SPDX-License-Identifier: GPL-3.0-or-later
// A player item's music as the player reads it: 48 kHz stereo interleaved
// 16-bit PCM on the item's timeline, read in order from a position.
#pragma once

#include <cstddef>
#include <cstdint>

namespace slideengine {

class AudioSource {
  public:
    virtual ~AudioSource() = default;
    // Moves reading to a frame of the item's timeline (48 kHz frames).
    virtual void seek(std::int64_t frame) = 0;
    // Fills up to `frames` frames and returns how many it wrote; fewer at the end.
    virtual std::size_t read(std::int16_t* interleaved, std::size_t frames) = 0;
};

} // namespace slideengine
