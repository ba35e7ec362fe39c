// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowPreview.h"

#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SlideEngineError.h"
#include "engine/preview/NullAudioOutput.h"
#include "engine/preview/PreviewPlayer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/util/FileUrl.h"
#include "preview/PreviewFakes.h"
#include "preview/PreviewMedia.h"
#include "render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

using slideengine::RenderSettings;
using slideengine::SlideshowPreview;

// Checks the preview from its settings to its playback: the scaled size, the player item built
// from a project, and the frames a player shows after a seek or while running. The item tests
// write photos and sound into a temporary directory, describe them in a Project and hand that to
// makePlayerItem with a limit for the long side. Where frames matter, the item is loaded into a
// PreviewPlayer, whose callbacks store what arrives while the test polls with waitFor. Expected
// pixels come from a FrameRenderer given the same scaled settings, so preview and renderer are
// held to one picture.
TEST(SlideshowPreview, ScaledFitsTheLongSideAndKeepsSidesEvenAndAtLeastTwo) {
    struct Case {
        std::int64_t width, height;
        int maxDimension;
        std::int64_t expectedWidth, expectedHeight;
    };
    // The short side is scaled by the same factor, truncated, made even and raised to 2 if needed.
    // For 1000x999 at 500 that is 499.5, 499, then 498; for 4000x2 at 960 it is 0.48, 0, then 2. A
    // size that already fits skips all of this, which is why 1001 stays odd.
    const Case cases[] = {
        {1920, 1080, 960, 960, 540},  {1080, 1920, 960, 540, 960},
        {1080, 1350, 960, 768, 960},  {1280, 720, 1280, 1280, 720}, // fits already
        {1001, 500, 2000, 1001, 500},                               // fits already: the odd width is kept
        {1000, 999, 500, 500, 498},                                 // 499.5 truncated, then made even
        {4000, 2, 960, 960, 2},                                     // would have been 0 high
        {3, 5000, 960, 2, 960},
    };
    for (const auto& c : cases) {
        RenderSettings settings;
        settings.width = c.width;
        settings.height = c.height;
        settings.fps = 25;
        settings.bitrate = 123456;
        settings.fadeInFromBlack = 0.5;
        const RenderSettings out = SlideshowPreview::scaled(settings, c.maxDimension);
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " at " << c.maxDimension);
        EXPECT_EQ(out.width, c.expectedWidth);
        EXPECT_EQ(out.height, c.expectedHeight);
        // Putting the original size back lets one comparison of the whole struct cover the
        // remaining fields.
        RenderSettings rest = out;
        rest.width = settings.width;
        rest.height = settings.height;
        EXPECT_EQ(rest, settings) << "every other field is copied";
    }
}

namespace {

using namespace slideengine;
using slideengine::test::makeProject;
using slideengine::test::makeSlide;
using slideengine::test::writePhoto;

// Requires opaque black: a black pixel with any alpha other than 255 makes it false. An image
// without pixels counts as black.
bool isBlack(const Image8& image) {
    for (size_t i = 0; i < image.pixels.size(); i += 4)
        if (image.pixels[i] != 0 || image.pixels[i + 1] != 0 || image.pixels[i + 2] != 0 ||
            image.pixels[i + 3] != 255)
            return false;
    return true;
}

// Runs the builder and gives back the kind of the error it throws; exceptions of other types pass
// through to the test framework. If nothing is thrown, the failure is recorded here and
// renderFailed is returned, a kind that none of the callers expects, so their comparison fails as
// well.
SlideEngineError::Kind errorOf(const std::function<void()>& build) {
    try {
        build();
    } catch (const SlideEngineError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "built without an error";
    return SlideEngineError::Kind::renderFailed;
}

class PreviewItem : public ::testing::Test {
  protected:
    std::string photo(const std::string& name, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
        return writePhoto(dir / name, slideengine::test::makeSolidPhoto(320, 180, r, g, b));
    }
    // Belongs to the fixture, so the directory outlives the items and players that are local to a
    // test body.
    velmora::test::TempDir dir;
};

} // namespace

TEST_F(PreviewItem, ABuildFailsWithoutSlidesAndWithMusicThatHasNoSound) {
    const std::string red = photo("red.png", 200, 40, 40);
    EXPECT_EQ(errorOf([&] { SlideshowPreview::makePlayerItem(makeProject(1920, 1080, {}), 960); }),
              SlideEngineError::Kind::noImages);

    // The slide is valid, which leaves the music as the one reason for the build to fail.
    Project silent = makeProject(1920, 1080, {makeSlide(red, 2)});
    silent.music = MusicTrack{};
    silent.music->url = velmora::test::writeSilentVideo(dir / "silent.mp4");
    EXPECT_EQ(errorOf([&] { SlideshowPreview::makePlayerItem(silent, 960); }),
              SlideEngineError::Kind::noAudioTrack);
}

TEST_F(PreviewItem, TheItemIsTheScaledProjectWithItsLengthAndItsComposedMusic) {
    const std::string red = photo("red.png", 200, 40, 40);
    Project project =
        makeProject(1920, 1080, {makeSlide(red, 2), makeSlide(red, 2), makeSlide(red, 2)}, 0, 0, 25);
    const auto silentItem = SlideshowPreview::makePlayerItem(project, 960);
    EXPECT_EQ(silentItem->width(), 960);
    EXPECT_EQ(silentItem->height(), 540);
    EXPECT_EQ(silentItem->framesPerSecond, 25);
    EXPECT_DOUBLE_EQ(silentItem->durationSeconds, project.totalDuration());
    EXPECT_EQ(silentItem->music, nullptr);

    // Half of full scale for 1 s, looped over the whole length without fades.
    project.music = MusicTrack{};
    project.music->url = velmora::test::writePcmWav(dir / "m.wav", 48000, 2, 16, 48000,
                                                    [](std::int64_t, int) { return 16384; });
    // With a fade-out the samples near 5.9 s would be quieter and the constant level below would
    // not hold.
    project.music->fadeOut = 0;
    const auto item = SlideshowPreview::makePlayerItem(project, 960);
    ASSERT_NE(item->music, nullptr);
    // Room for 4800 stereo frames, which is 0.1 s at 48 kHz.
    std::vector<std::int16_t> samples(4800 * 2);
    // These starts lie in the first pass of the 1 s sound, in the middle of its second pass, and
    // in the last full block, which ends exactly at 6 s.
    for (double at : {0.0, 1.5, 5.9}) {
        SCOPED_TRACE(::testing::Message() << "at " << at);
        item->music->seek(static_cast<std::int64_t>(at * 48000));
        ASSERT_EQ(item->music->read(samples.data(), 4800), 4800u);
        for (std::int16_t s : samples)
            ASSERT_NEAR(s, 16384, 1);
    }
    // Only 0.05 s is left from here to the end at 6 s, so a read of 4800 frames has to come back
    // short with 2400.
    item->music->seek(static_cast<std::int64_t>(5.95 * 48000));
    EXPECT_EQ(item->music->read(samples.data(), 4800), 2400u) << "the music ends with the item";
}

TEST_F(PreviewItem, ASeekShowsExactlyWhatTheRendererDrawsAtThePreviewSize) {
    const std::string a = writePhoto(dir / "a.png", slideengine::test::makePatternPhoto(640, 360));
    const std::string b = writePhoto(dir / "b.png", slideengine::test::makePatternPhoto(360, 640));
    const TransitionSpec dissolve{TransitionKind::dissolve, 1.0, 0};
    const Project project = makeProject(
        1920, 1080,
        {makeSlide(a, 3, LayoutMode::fill, MotionKind::none(), dissolve),
         makeSlide(b, 3, LayoutMode::fitBlurredBackground, MotionKind::none(), dissolve), makeSlide(a, 3)});
    // The slides hold for 3 s with 1 s dissolves between them, so the second dissolve runs from 7
    // to 8 s. At 7.3 s the frame mixes the blurred-background slide with the filled one, which
    // covers both layouts and a transition at once.
    const double at = 7.3;

    // The renderer gets a copy of the project that differs in its settings alone, while the
    // preview below starts from the full-size project and has to scale it itself.
    Project scaledProject = project;
    scaledProject.settings = SlideshowPreview::scaled(project.settings, 960);
    FrameRenderer renderer(scaledProject);
    Image8 expected;
    toOutputRgb8(renderer.image(at), expected, renderer.context());
    ASSERT_EQ(expected.width, 960);

    const auto item = SlideshowPreview::makePlayerItem(project, 960);
    PreviewPlayer player;
    player.replaceCurrentItem(item);
    // Holds -1 until the seek's callback runs, then 0 or 1 for the flag it was given. It is atomic
    // because the test polls it while the callback may write it.
    std::atomic<int> finished{-1};
    player.seek(at, [&](bool f) { finished = f; });
    ASSERT_TRUE(velmora::test::waitFor([&] { return finished != -1; }));
    ASSERT_EQ(finished, 1);
    const DisplayFrame shown = player.currentFrame();
    EXPECT_DOUBLE_EQ(shown.seconds, at);
    ASSERT_TRUE(shown.image);
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing whole pixel buffers. The images
    // are written out only on failure, since the streamed message is not evaluated otherwise.
    EXPECT_TRUE(shown.image->pixels == expected.pixels)
        << slideengine::test::writeEvidence("preview_seek_7_3", *shown.image, expected);
    EXPECT_TRUE(SlideshowPreview::posterFrame(*item, at).pixels == expected.pixels)
        << "the poster is the same frame";
}

TEST_F(PreviewItem, AMissingPhotoShowsBlackAndPlaybackGoesOn) {
    const std::string red = photo("red.png", 200, 40, 40);
    const std::string missing = slideengine::fileUrlFromPath(dir / "gone.png");
    // Three slides of 1 s at 10 fps without transitions, so the missing photo covers the times
    // from 1 s up to, but not including, 2 s.
    const Project project =
        makeProject(320, 180, {makeSlide(red, 1), makeSlide(missing, 1), makeSlide(red, 1)}, 0, 0, 10);
    const auto item = SlideshowPreview::makePlayerItem(project, 960);

    // Playback time moves only when the test sets this clock, so slow drawing cannot make the
    // player skip a frame.
    auto clock = std::make_shared<velmora::test::ManualTimeSource>();
    const double start = clock->nowSeconds();
    PreviewPlayer player(PreviewPlayer::Options{std::make_shared<NullAudioOutput>(), clock});
    std::mutex lock;
    std::vector<DisplayFrame> shown;
    player.setFrameHandler([&](const DisplayFrame& f) {
        std::lock_guard guard(lock);
        shown.push_back(f);
    });
    // Returns -1 before the first frame, a value that matches none of the awaited times.
    auto lastShown = [&] {
        std::lock_guard guard(lock);
        return shown.empty() ? -1.0 : shown.back().seconds;
    };
    player.replaceCurrentItem(item);
    // The frame at 0 has to arrive before play() so that it is counted once, ahead of the 29 that
    // follow.
    ASSERT_TRUE(velmora::test::waitFor([&] { return lastShown() == 0.0; }));
    player.play();
    // The clock moves on by one frame only after the previous frame was shown; larger jumps could
    // drop frames and change the count of 30.
    for (int k = 1; k < 30; ++k) {
        clock->set(start + k / 10.0);
        ASSERT_TRUE(velmora::test::waitFor([&] { return std::abs(lastShown() - k / 10.0) < 1e-9; }))
            << "frame " << k;
    }
    // Half a second past the end: the player has to stop by itself and report 3.0, not the clock's
    // 3.5.
    clock->set(start + 3.5);
    ASSERT_TRUE(velmora::test::waitFor([&] { return player.rate() == 0.0; }));
    EXPECT_DOUBLE_EQ(player.currentTime(), 3.0);
    std::lock_guard guard(lock);
    ASSERT_EQ(shown.size(), 30u);
    // The small tolerance absorbs rounding in times such as 1.0 and 2.0, so the frames at the
    // edges of the missing slide fall on the right side.
    for (const auto& f : shown)
        EXPECT_EQ(isBlack(*f.image), f.seconds >= 1.0 - 1e-9 && f.seconds < 2.0 - 1e-9) << "at " << f.seconds;
}
