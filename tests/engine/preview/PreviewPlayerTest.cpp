// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/PreviewPlayer.h"

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "preview/PreviewFakes.h"

using namespace slideengine;
using velmora::test::FakeAudioOutput;
using velmora::test::FakeAudioSource;
using velmora::test::FakeFrameSource;
using velmora::test::ManualTimeSource;
using velmora::test::waitFor;

namespace {

// Drives PreviewPlayer through fakes: the test moves the clock, sets the audio position and blocks
// or fails the drawing, then checks what the player showed and reported. The player works in the
// background, so a test changes one input, waits for its effect and then moves on. build() wires a
// new player to the fixture's recording lists and returns once the first frame is shown. Where
// something must not happen, the tests sleep briefly and check that nothing changed.
constexpr int kFps = 30;
constexpr double kFrame = 1.0 / kFps;

// A player on a hand-moved clock, recording what it shows and reports.
class PlayerFixture : public ::testing::Test {
  protected:
    // Both callbacks are installed before the item, so its first frame and report are recorded
    // too. Waiting for the frame at 0 gives each test the same start: one frame shown and one draw
    // made by the source. The optional music is 48000 frames, one second, of the constant value
    // 1000.
    void build(std::shared_ptr<AudioOutput> output = nullptr, double totalSeconds = 2.0,
               bool withMusic = false) {
        source = std::make_shared<FakeFrameSource>(16, 9, totalSeconds);
        auto item = std::make_shared<PlayerItem>();
        item->video = source;
        item->durationSeconds = totalSeconds;
        item->framesPerSecond = kFps;
        if (withMusic) item->music = std::make_shared<FakeAudioSource>(48000, 1000);
        player = std::make_unique<PreviewPlayer>(PreviewPlayer::Options{std::move(output), clock});
        player->setFrameHandler([this](const DisplayFrame& f) {
            // The callbacks may run on the player's threads while the test reads the lists.
            std::lock_guard lock(m_lock);
            shown.push_back(f);
        });
        player->addPeriodicTimeObserver(kFrame, [this](PlayerTime t) {
            std::lock_guard lock(m_lock);
            times.push_back(t);
        });
        player->replaceCurrentItem(item);
        ASSERT_TRUE(waitForShown([](const DisplayFrame& f) { return f.seconds == 0.0; }));
    }

    // Looks at the latest frame alone, so a frame already replaced by a newer one is missed. The
    // predicate runs with m_lock held and must not call lastShown() or the other locking helpers.
    bool waitForShown(const std::function<bool(const DisplayFrame&)>& predicate) {
        return waitFor([&] {
            std::lock_guard lock(m_lock);
            return !shown.empty() && predicate(shown.back());
        });
    }
    // Moves the clock frame by frame, waiting for each frame to be shown, as a
    // fast renderer would keep up.
    void playFramesTo(std::int64_t lastIndex, std::int64_t firstIndex = -1) {
        // Without a first index, goes on from the frame after the last one shown.
        if (firstIndex < 0) firstIndex = frameOf(lastShown().seconds) + 1;
        for (std::int64_t k = firstIndex; k <= lastIndex; ++k) {
            // Sets the clock to the moment frame k is due, given that playback began when the
            // clock stood at start: frame 15 is due at 1000.5. Moving on before the frame is shown
            // could make the player drop it.
            clock->set(start + k * kFrame - startItemSeconds);
            ASSERT_TRUE(waitForShown([k](const DisplayFrame& f) { return frameOf(f.seconds) == k; }))
                << "frame " << k;
        }
    }
    DisplayFrame lastShown() {
        std::lock_guard lock(m_lock);
        return shown.back();
    }
    std::vector<DisplayFrame> shownFrames() {
        std::lock_guard lock(m_lock);
        return shown;
    }
    std::vector<PlayerTime> reportedTimes() {
        std::lock_guard lock(m_lock);
        return times;
    }
    // Rounds to the nearest frame, because k / 30 * 30 can land just below k and truncation would
    // then name the frame before.
    static std::int64_t frameOf(double seconds) { return std::llround(seconds * kFps); }

    // The player's callbacks write into the fields below: it goes first.
    void TearDown() override { player.reset(); }

    // Must equal the time a new ManualTimeSource begins with, as most tests play without setting
    // the clock first.
    const double start = 1000.0;
    double startItemSeconds = 0;
    std::shared_ptr<ManualTimeSource> clock = std::make_shared<ManualTimeSource>();
    std::shared_ptr<FakeFrameSource> source;
    std::unique_ptr<PreviewPlayer> player;
    // Guards shown and times.
    std::mutex m_lock;
    std::vector<DisplayFrame> shown;
    std::vector<PlayerTime> times;
};

} // namespace

TEST_F(PlayerFixture, SeeksAreExactAndClampedToTheItem) {
    build(nullptr, 10.0);
    struct Case {
        double requested;
        double shownAt;
        double playhead;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 0.01 lies between frames 0 and 1 and is drawn at just that time, not moved to a frame
    // boundary. A seek past the end puts the playhead on 10.0 but draws the picture a millisecond
    // earlier, at 9.999. NaN goes to the start.
    const Case cases[] = {
        {7.3, 7.3, 7.3}, {0.01, 0.01, 0.01}, {-2.0, 0.0, 0.0}, {nan, 0.0, 0.0}, {12.0, 9.999, 10.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seek to " << c.requested);
        // -1 means not called yet, 0 cancelled and 1 finished. The callback writes to this local,
        // so the test must wait for it before the variable goes out of scope.
        std::atomic<int> finished{-1};
        player->seek(c.requested, [&](bool f) { finished = f; });
        ASSERT_TRUE(waitFor([&] { return finished != -1; }));
        EXPECT_EQ(finished, 1);
        EXPECT_DOUBLE_EQ(player->currentFrame().seconds, c.shownAt);
        EXPECT_DOUBLE_EQ(source->drawn().back(), c.shownAt);
        EXPECT_DOUBLE_EQ(player->currentTime(), c.playhead);
        EXPECT_EQ(player->rate(), 0.0);
    }
}

TEST_F(PlayerFixture, ANewerSeekCancelsTheOlderOneBeforeItIsDrawn) {
    build(nullptr, 10.0);
    // Holds the first seek inside its draw, so the next two are certain to arrive while it is
    // unfinished.
    source->setBlocked(true);
    std::atomic<int> first{-1}, second{-1}, third{-1};
    player->seek(1.0, [&](bool f) { first = f; });
    ASSERT_TRUE(source->waitForStarted(2)); // the start frame, then 1.0 being drawn
    player->seek(2.0, [&](bool f) { second = f; });
    player->seek(3.0, [&](bool f) { third = f; });
    source->setBlocked(false);
    ASSERT_TRUE(waitFor([&] { return first != -1 && second != -1 && third != -1; }));
    // The first seek counts as cancelled although its draw, once begun, ran to the end.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(third, 1);
    EXPECT_EQ(source->drawn(), (std::vector<double>{0.0, 1.0, 3.0})) << "2.0 was cancelled and never drawn";
    EXPECT_DOUBLE_EQ(player->currentFrame().seconds, 3.0);
}

// With no music, or with music but no device, the player keeps time alone and
// plays to the end without complaint.
TEST_F(PlayerFixture, WithoutSoundItRunsOnTheMonotonicClockToTheEnd) {
    struct Case {
        const char* name;
        std::shared_ptr<AudioOutput> output;
        bool withMusic;
    };
    const Case cases[] = {
        {"no output", nullptr, true},
        {"no device", std::make_shared<FakeAudioOutput>(false), true},
        {"no music", std::make_shared<FakeAudioOutput>(true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No player exists at this point, so the lists can be cleared without the lock. The clock
        // goes back as well, since the previous case left it at start + 1.5.
        shown.clear();
        times.clear();
        clock->set(start);
        build(c.output, 1.0, c.withMusic);
        player->play();
        EXPECT_EQ(player->rate(), 1.0);
        // One second at 30 frames per second has the frames 0 to 29.
        playFramesTo(29);
        const auto frames = shownFrames();
        // Entry i being frame i shows that no frame was skipped, repeated or out of order.
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frameOf(frames[i].seconds), static_cast<std::int64_t>(i));
        // Half a second past the end: the playhead must stop at 1.0, not run on to 1.5.
        clock->set(start + 1.5);
        ASSERT_TRUE(waitFor([&] {
            const auto t = reportedTimes();
            return !t.empty() && t.back().rate == 0.0;
        }));
        EXPECT_DOUBLE_EQ(reportedTimes().back().seconds, 1.0);
        EXPECT_EQ(player->rate(), 0.0);
        EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
        player.reset();
    }
}

TEST_F(PlayerFixture, WhileMusicPlaysThePictureFollowsTheAudioOutput) {
    auto output = std::make_shared<FakeAudioOutput>(true);
    build(output, 4.0, true);
    player->seek(1.0);
    ASSERT_TRUE(waitForShown([](const DisplayFrame& f) { return f.seconds == 1.0; }));
    player->play();
    // The sound starts in the background, and the fake's start() sets its position back to 0, so a
    // position set before this wait could be lost.
    ASSERT_TRUE(waitFor([&] { return output->starts() == 1; }));
    // The monotonic clock runs on, but the device has not played anything yet.
    clock->advance(0.5);
    // Time enough for a wrong frame to appear if the picture followed the monotonic clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_DOUBLE_EQ(lastShown().seconds, 1.0);
    EXPECT_DOUBLE_EQ(player->currentTime(), 1.0);
    // Now the device reports a quarter of a second played, then a half.
    output->setPlayedSeconds(0.25);
    EXPECT_NEAR(player->currentTime(), 1.25, 1e-9);
    // 1.25 s is frame 37.5, so 37 is the latest frame due; 1.5 s below is exactly frame 45.
    ASSERT_TRUE(waitForShown([](const DisplayFrame& f) { return frameOf(f.seconds) == 37; }));
    output->setPlayedSeconds(0.5);
    ASSERT_TRUE(waitForShown([](const DisplayFrame& f) { return frameOf(f.seconds) == 45; }));
    for (const auto& f : shownFrames())
        EXPECT_LE(f.seconds, 1.5 + 1e-9) << "no frame ahead of the sound";
}

// Starting and stopping the sound can be a slow round trip to the sound
// server: the calls of the user interface return at once all the same, the
// picture waits for the sound, and the sound that plays in the end is the
// one the last call asked for. Each call's best of three runs is timed, so a
// busy machine pausing a thread does not count as a call that waits.
TEST_F(PlayerFixture, PlayPauseAndSeekDoNotWaitForTheSoundToStart) {
    struct Call {
        const char* name;
        std::function<void(PreviewPlayer&)> call;
    };
    const Call calls[] = {
        {"play", [](PreviewPlayer& p) { p.play(); }},
        {"seek while the sound starts", [](PreviewPlayer& p) { p.seek(2.0); }},
        {"pause", [](PreviewPlayer& p) { p.pause(); }},
        {"play again", [](PreviewPlayer& p) { p.play(); }},
        {"seek again", [](PreviewPlayer& p) { p.seek(3.0); }},
    };
    // Begins far above the length of a real call, so the first run replaces it.
    std::vector<std::chrono::steady_clock::duration> best(std::size(calls), std::chrono::hours(1));
    for (int run = 0; run < 3; ++run) {
        SCOPED_TRACE(run);
        shown.clear();
        times.clear();
        // Each start blocks for a second, far more than the five calls need, so the later ones
        // arrive while the first start is still under way.
        auto output = std::make_shared<FakeAudioOutput>(true, std::chrono::seconds(1));
        build(output, 4.0, true);
        for (std::size_t i = 0; i < std::size(calls); ++i) {
            const auto before = std::chrono::steady_clock::now();
            calls[i].call(*player);
            best[i] = std::min(best[i], std::chrono::steady_clock::now() - before);
        }
        // The last play() and the last seek decide the outcome: playing, from 3.0.
        EXPECT_EQ(player->rate(), 1.0);
        EXPECT_DOUBLE_EQ(player->currentTime(), 3.0) << "the picture waits for the sound";
        // The sound that plays is the one asked for last, from 3 s; the
        // device's count starts again with every start, so it is set until
        // the clock follows it.
        ASSERT_TRUE(waitFor([&] {
            output->setPlayedSeconds(0.25);
            return std::abs(player->currentTime() - 3.25) < 1e-9;
        }));
        EXPECT_TRUE(output->playing());
        EXPECT_LE(output->starts(), 2) << "at most the first start and the last";
        // Ends the callbacks before the next run clears the lists.
        player.reset();
    }
    // A call that waited for the sound would take up to a second, far above this limit.
    for (std::size_t i = 0; i < std::size(calls); ++i)
        EXPECT_LT(best[i], std::chrono::milliseconds(5)) << calls[i].name;
}

TEST_F(PlayerFixture, TheSoundRunsFromThePlayheadToTheEndWithSilenceAfterTheMusic) {
    auto output = std::make_shared<FakeAudioOutput>(true);
    build(output, 1.5, true); // one second of music in a 1.5 s item
    player->seek(0.75);
    ASSERT_TRUE(waitForShown([](const DisplayFrame& f) { return f.seconds == 0.75; }));
    player->play();
    // The fake has nothing to drain until start() has stored the pull.
    ASSERT_TRUE(waitFor([&] { return output->playing(); }));
    const auto samples = output->drain();
    // From 0.75 to 1.5 s are 36000 frames of two channels, 72000 samples. The music ends at 1.0 s,
    // so the first 24000 hold its value and the rest must be silence, not a shorter sound.
    ASSERT_EQ(samples.size(), static_cast<size_t>(0.75 * 48000) * 2);
    const size_t musicSamples = static_cast<size_t>(0.25 * 48000) * 2;
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(samples[i], i < musicSamples ? 1000 : 0) << "sample " << i;
}

TEST_F(PlayerFixture, LateFramesAreDroppedNotQueued) {
    build(nullptr, 2.0);
    source->setBlocked(true);
    player->play();
    ASSERT_TRUE(source->waitForStarted(2)); // frame 1 is being drawn ahead
    // Stopping between two frames makes the result clear: frame 10 is already under way, so 11 is
    // the next one worth drawing.
    clock->set(start + 10.6 * kFrame);      // the renderer stalls for ten frames
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    source->setBlocked(false);
    // The third draw, after the start frame and frame 1, is the one asked for after the stall.
    ASSERT_TRUE(source->waitForStarted(3));
    // The first index is given because the last frame shown is still 0; the default would begin at
    // frame 1 and turn the clock back.
    playFramesTo(14, 11);
    std::vector<std::int64_t> indices;
    for (const auto& f : shownFrames())
        indices.push_back(frameOf(f.seconds));
    EXPECT_EQ(indices, (std::vector<std::int64_t>{0, 11, 12, 13, 14}))
        << "frame 1 came too late and frames 2 to 10 were never asked for";
}

TEST_F(PlayerFixture, AFrameThatCannotBeDrawnShowsBlackAndPlaybackGoesOn) {
    build(nullptr, 1.0);
    // Frames 10 to 17, at about 0.333 to 0.567 s, fall in this range.
    source->setFailing([](double t) { return t > 0.3 && t < 0.6; });
    player->play();
    playFramesTo(29);
    for (const auto& f : shownFrames()) {
        // The fake source draws grey 128, so a first value of 0 with full alpha can be told from a
        // drawn frame.
        const bool black = f.image->pixels[0] == 0 && f.image->pixels[3] == 255;
        EXPECT_EQ(black, f.seconds > 0.3 && f.seconds < 0.6) << "at " << f.seconds;
    }
}

TEST_F(PlayerFixture, TheTimeObserverRunsEveryIntervalWhilePlayingAndOnceForEachChange) {
    build(nullptr, 10.0);
    ASSERT_TRUE(waitFor([&] { return !reportedTimes().empty(); })); // the new item
    // The baseline for the counts below, taken after the report for the new item has come in.
    const size_t afterItem = reportedTimes().size();
    player->play();
    ASSERT_TRUE(waitFor([&] { return reportedTimes().size() == afterItem + 1; }));
    for (int i = 1; i <= 30; ++i) {
        clock->set(start + i * kFrame);
        // The clock moves one interval at a time and the count must match exactly, so a missing
        // tick and an extra one both fail. Tick 30 comes after the 31st report since the baseline,
        // the first being the one for play().
        ASSERT_TRUE(waitFor([&] { return reportedTimes().size() == afterItem + 1 + i; })) << "tick " << i;
    }
    EXPECT_NEAR(reportedTimes().back().seconds, 1.0, 1e-9);
    EXPECT_EQ(reportedTimes().back().rate, 1.0);
    player->pause();
    ASSERT_TRUE(waitFor([&] { return reportedTimes().back().rate == 0.0; }));
    const size_t afterPause = reportedTimes().size();
    // Thirty intervals pass at once; had the observer kept running, the count would grow.
    clock->advance(1.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(reportedTimes().size(), afterPause) << "no ticks while paused";
}

TEST_F(PlayerFixture, RemovingTheItemEmptiesThePlayer) {
    build(nullptr, 3.0);
    player->play();
    std::atomic<int> finished{-1};
    // Keeps the seek from finishing before the item is removed, so its callback must report a
    // cancellation.
    source->setBlocked(true);
    player->seek(2.0, [&](bool f) { finished = f; });
    player->replaceCurrentItem(nullptr);
    // A draw already begun waits inside the source until it is released here.
    source->setBlocked(false);
    ASSERT_TRUE(waitFor([&] { return finished != -1; }));
    EXPECT_EQ(finished, 0);
    // Removal is shown as a frame without an image, which clears the last picture.
    ASSERT_TRUE(waitForShown([](const DisplayFrame& f) { return !f.image; }));
    EXPECT_EQ(player->rate(), 0.0);
    EXPECT_EQ(player->currentTime(), 0.0);
    EXPECT_EQ(player->currentItem(), nullptr);
    player->play();
    EXPECT_EQ(player->rate(), 0.0) << "nothing to play";
}
