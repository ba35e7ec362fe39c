// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/NullAudioOutput.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "preview/PreviewFakes.h"

using slideengine::AudioOutput;
using slideengine::NullAudioOutput;

// Runs NullAudioOutput against the real steady clock and checks its count of played frames from
// both sides: it must advance, yet not outrun the pulled frames or the elapsed time. The pull
// callbacks count into atomics, because the test reads the counters while the output may still be
// pulling. A short pull marks the end of the sound, after which neither the calls nor the played
// frames may grow.
TEST(NullAudioOutput, PlaysInRealTimeAndStopsPullingWhenStopped) {
    NullAudioOutput output;
    std::atomic<std::int64_t> pulled{0};
    auto pull = [&](std::int16_t* out, std::size_t frames) {
        std::fill(out, out + frames * AudioOutput::channelCount, 0);
        pulled += static_cast<std::int64_t>(frames);
        return frames;
    };
    // Read before start(), so that the elapsed time covers the whole of the playing.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(output.start(pull));
    // 4800 frames are a tenth of a second at 48 kHz.
    ASSERT_TRUE(velmora::test::waitFor([&] { return output.playedFrames() >= 4800; }));
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_LE(output.playedFrames(), pulled.load()) << "nothing is heard before it was pulled";
    EXPECT_LE(output.playedFrames(), static_cast<std::int64_t>(elapsed * AudioOutput::sampleRate) + 1)
        << "never faster than real time";

    output.stop();
    // Taken after stop() has returned: a pull still to come would raise the count during the
    // sleep.
    const std::int64_t afterStop = pulled.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(pulled.load(), afterStop);

    // A new start counts from zero again.
    ASSERT_TRUE(output.start(pull));
    // The first run reached at least 4800, so a count carried over would fail here.
    EXPECT_LT(output.playedFrames(), 4800);
}

TEST(NullAudioOutput, StopsAtTheEndOfTheSound) {
    NullAudioOutput output;
    std::atomic<int> calls{0};
    ASSERT_TRUE(output.start([&](std::int16_t*, std::size_t frames) {
        ++calls;
        return calls == 1 ? frames : frames / 2; // the second period is the last
    }));
    // One full period and the half one that ends the sound.
    const std::int64_t total = NullAudioOutput::periodFrames + NullAudioOutput::periodFrames / 2;
    ASSERT_TRUE(velmora::test::waitFor([&] { return output.playedFrames() == total; }));
    // Leaves time for a third pull, which the count of calls would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(calls.load(), 2);
    EXPECT_EQ(output.playedFrames(), total);
}
