// SPDX-License-Identifier: GPL-3.0-or-later
// Where the preview's sound goes. The application implements it on its audio
// device; the engine ships a null output that plays into nothing in real time.
// The format is fixed: 48 kHz, stereo, interleaved signed 16-bit samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace slideengine {

class AudioOutput {
  public:
    static constexpr int sampleRate = 48000;
    static constexpr int channelCount = 2;

    // Fills up to `frames` frames (frames * 2 samples) and returns how many it
    // wrote; fewer means the sound has ended. It may decode, so an output calls
    // it from a thread of its own, never from the user interface's.
    using Pull = std::function<std::size_t(std::int16_t* interleaved, std::size_t frames)>;

    virtual ~AudioOutput() = default;

    // Starts playing what pull gives, from its first frame. Returns false when
    // there is no device to play on; the player then keeps time by itself and
    // stays silent.
    virtual bool start(Pull pull) = 0;
    // Stops at once and forgets the pull; after it returns, pull is never called again.
    virtual void stop() = 0;
    // Frames that have reached the listener since the last start(). Any thread.
    virtual std::int64_t playedFrames() const = 0;
};

} // namespace slideengine
