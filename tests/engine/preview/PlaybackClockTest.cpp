// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/PlaybackClock.h"

#include <vector>

#include <gtest/gtest.h>

using slideengine::PlaybackClock;

// Each case runs the clock from 2.0 s at monotonic time 100 and then samples it.
TEST(PlaybackClock, FollowsTheAudioWhileItPlaysAndTheMonotonicTimeOtherwise) {
    // One reading of the clock: the monotonic time, the seconds the audio device says it has
    // played, and the position the clock must answer.
    struct Sample {
        double now;
        double audio;
        double expected;
    };
    struct Case {
        const char* name;
        bool followsAudio;
        std::vector<Sample> samples;
    };
    const double cap = PlaybackClock::maxAudioExtrapolationSeconds;
    // The audio position is added to the 2.0 s start. With 0.1 s reported at 100.0 the clock says
    // 2.1 and runs on to 2.11 at 100.01, but by 100.5 the missing update holds it at 2.1 + cap. A
    // report falling from 0.5 to 0.4 leaves it at 2.5.
    const Case cases[] = {
        {"steady", false, {{100.0, 0, 2.0}, {100.5, 0, 2.5}, {103.0, 9.9, 5.0}}},
        {"audio sets the pace, not the monotonic time",
         true,
         {{100.0, 0, 2.0}, {101.0, 0.25, 2.25}, {101.0, 0.5, 2.5}}},
        {"no sound yet: the clock waits for the device", true, {{100.0, 0, 2.0}, {100.3, 0, 2.0}}},
        {"between position updates it runs on for a while",
         true,
         {{100.0, 0.1, 2.1}, {100.01, 0.1, 2.11}, {100.5, 0.1, 2.1 + cap}}},
        {"never backwards when the device corrects itself",
         true,
         {{100.0, 0.5, 2.5}, {100.0, 0.4, 2.5}, {100.1, 0.6, 2.6}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new clock for each case, as an answer depends on the samples asked for before it.
        PlaybackClock clock;
        clock.run(2.0, 100.0, c.followsAudio);
        for (const auto& s : c.samples)
            EXPECT_NEAR(clock.time(s.now, s.audio), s.expected, 1e-9) << "at " << s.now;
    }
}

TEST(PlaybackClock, StandsStillWhenPausedAndRestartsFromTheNewPosition) {
    PlaybackClock clock;
    clock.run(1.0, 50.0, false);
    EXPECT_NEAR(clock.time(51.0), 2.0, 1e-12);
    clock.pause(7.3);
    EXPECT_FALSE(clock.running());
    // While paused, neither the monotonic time nor an audio position moves the clock, so the value
    // comes back exactly.
    EXPECT_EQ(clock.time(60.0), 7.3);
    EXPECT_EQ(clock.time(70.0, 5.0), 7.3);
    // A seek backwards while running is not "going backwards".
    clock.run(0.5, 80.0, false);
    // 0.5 plus the quarter second since 80; the earlier 7.3 is no lower limit after a new run().
    EXPECT_NEAR(clock.time(80.25), 0.75, 1e-12);
}
