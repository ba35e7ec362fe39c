// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FrameRenderer.h"

#include "engine/SlideEngineError.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/util/FileUrl.h"
#include "render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace slideengine {
namespace {

using test::makeProject;
using test::makeSlide;
using test::writePhoto;

// Renders small projects through FrameRenderer and checks single frames against known colours, an
// unfaded frame or an expected error. The tests write photos to a temporary directory, build a
// project on them and ask for times whose place in the timeline can be worked out by hand. A
// slide's duration is the time it is shown alone, and transitions add to the total. The failure
// tests share one six-slide project with a missing photo, and there the order of requests matters
// because the renderer keeps prepared slides between calls.
constexpr int kWidth = 160;
constexpr int kHeight = 90;

std::shared_ptr<ThreadPool> testPool() {
    return std::make_shared<ThreadPool>(4);
}

// Largest difference between a and b after b's colours are multiplied by factor. Alpha is compared
// unscaled, since a fade darkens the picture without making it transparent. Both images must have
// the same size, because a's length is used to index b.
float maxDifference(const ImageF& a, const ImageF& b, float factor) {
    float worst = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const float expected = (i % 4 == 3) ? b.pixels[i] : factor * b.pixels[i];
        worst = std::max(worst, std::abs(a.pixels[i] - expected));
    }
    return worst;
}

TEST(FrameRendererTest, ProjectWithoutSlidesHasNoImagesAtAnyTime) {
    FrameRenderer renderer(makeProject(kWidth, kHeight, {}), testPool());
    // Read before anything sets it, so this is the default that the tests below rely on.
    EXPECT_EQ(renderer.lookahead(), 2);
    // Times before the start and NaN must give the same error as ordinary ones.
    for (double t : {-1.0, 0.0, 5.0, std::numeric_limits<double>::quiet_NaN()}) {
        try {
            renderer.image(t);
            ADD_FAILURE() << "t " << t;
        } catch (const SlideEngineError& error) {
            EXPECT_EQ(error.kind(), SlideEngineError::Kind::noImages);
        }
    }
}

// Six slides of 1 s with 0.5 s dissolves: slide 2 shows from 2.5 s (the dissolve
// in) to 4.5 s (the end of the dissolve out).
struct SixSlides {
    // Has to stay first: members are initialised in order of declaration, and the path below is
    // built from it.
    velmora::test::TempDir dir;
    std::filesystem::path missing = dir / "slide2.png";
    Project project;

    SixSlides() {
        std::vector<Slide> slides;
        for (int i = 0; i < 6; ++i) {
            const std::filesystem::path path = dir / ("slide" + std::to_string(i) + ".png");
            // The path of slide 2 still goes into the project, but its file is not written.
            if (i != 2) {
                writePhoto(path, test::makeSolidPhoto(320, 180, std::uint8_t(40 * i), 100, 200));
            }
            slides.push_back(makeSlide(fileUrlFromPath(path), 1.0, LayoutMode::fill, MotionKind::none(),
                                       TransitionSpec{TransitionKind::dissolve, 0.5, 0}));
        }
        project = makeProject(kWidth, kHeight, std::move(slides));
    }

    // "" when the frame renders, else the error's description.
    static std::string outcome(FrameRenderer& renderer, double t) {
        // Returning the error as text lets callers compare success and failure in one expression.
        // An error of another kind fails the expectation here, and an exception of another type
        // ends the test.
        try {
            const ImageF& frame = renderer.image(t);
            EXPECT_EQ(frame.width, kWidth);
            EXPECT_EQ(frame.height, kHeight);
            return "";
        } catch (const SlideEngineError& error) {
            EXPECT_EQ(error.kind(), SlideEngineError::Kind::cannotLoadImage);
            return error.description();
        }
    }
};

TEST(FrameRendererTest, AnUnreadablePhotoFailsExactlyTheFramesThatShowIt) {
    SixSlides six;
    const std::string failure = "Không đọc được ảnh: " + six.missing.string() + " (không tìm thấy file)";
    // With a lookahead of 2 the missing photo is met long before it is due, and that must not fail
    // the earlier frames. With 0 the same frames have to fail.
    for (std::int64_t lookahead : {2, 0}) {
        FrameRenderer renderer(six.project, testPool());
        renderer.setLookahead(lookahead);
        // 0.125 is exact in binary, so the times land precisely on 2.5 and 4.5. The first of these
        // fails and the second draws again. The 68 frames cover the whole 8.5 s.
        for (int frame = 0; frame * 0.125 < 8.5; ++frame) {
            const double t = frame * 0.125;
            const bool shows = t >= 2.5 && t < 4.5;
            EXPECT_EQ(SixSlides::outcome(renderer, t), shows ? failure : "")
                << "t " << t << " lookahead " << lookahead;
        }
    }
}

TEST(FrameRendererTest, AFailureIsRememberedUntilTheSlideLeavesTheWindow) {
    SixSlides six;
    const std::string failure = "Không đọc được ảnh: " + six.missing.string() + " (không tìm thấy file)";
    FrameRenderer renderer(six.project, testPool());
    // Slide 0 is on screen here and the lookahead is 2, so slide 2 is tried while its file is
    // still missing.
    ASSERT_EQ(SixSlides::outcome(renderer, 0.5), ""); // prepares slide 2 ahead: it fails
    ASSERT_EQ(SixSlides::outcome(renderer, 2.75), failure);
    writePhoto(six.missing, test::makeSolidPhoto(320, 180, 90, 90, 90)); // the photo appears
    struct Step {
        double t;
        bool fails;
        const char* why;
    };
    // The order is part of the test, since one renderer takes all steps and each depends on what
    // the earlier ones left prepared. Slide 2 is alone from 3.0 to 4.0 s, slide 3 from 4.5 to 5.5
    // s and slide 4 from 6.0 to 7.0 s. Only the visit to slide 4 lets the failure go, after which
    // the file written above is read.
    const Step steps[] = {
        {3.5, true, "slide 2 itself: still the remembered failure"},
        {4.25, true, "the dissolve from slide 2"},
        {5.0, false, "slide 3 does not show slide 2"},
        {3.5, true, "back from slide 3: slide 2 was held as the previous slide"},
        {6.5, false, "slide 4: slide 2 leaves the window"},
        {3.5, false, "a later visit prepares it again"},
        {2.75, false, "and the dissolve into it draws"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(SixSlides::outcome(renderer, step.t), step.fails ? failure : "") << step.why;
    }
}

TEST(FrameRendererTest, WholeVideoFadesDarkenTheFrameInLinearLight) {
    velmora::test::TempDir dir;
    const std::string first = writePhoto(dir / "a.png", test::makePatternPhoto(320, 180));
    const std::string second = writePhoto(dir / "b.png", test::makePatternPhoto(480, 270));
    // T = 20 s at 30 fps, fade in 1 s, fade out 2 s ending one frame before the end.
    FrameRenderer renderer(
        makeProject(kWidth, kHeight, {makeSlide(first, 10), makeSlide(second, 10)}, 1.0, 2.0, 30),
        testPool());
    // Copies, because the renderer draws more frames before they are compared. Both times lie
    // outside the fades.
    const ImageF firstStill = renderer.image(5.0);
    const ImageF secondStill = renderer.image(15.0);
    // About 19.967 s, the time of the last frame at 30 fps. The 2 s fade-out therefore starts at
    // about 17.967 s, and one second before this point the factor is 0.5.
    const double end = 20.0 - 1.0 / 30.0;
    struct Case {
        double t;
        float factor;
        const ImageF* still;
    };
    const Case cases[] = {
        {0.0, 0.0f, &firstStill},        {0.5, 0.5f, &firstStill},        {1.0, 1.0f, &firstStill},
        {end - 2.0, 1.0f, &secondStill}, {end - 1.0, 0.5f, &secondStill}, {end, 0.0f, &secondStill},
    };
    for (const Case& c : cases) {
        EXPECT_LT(maxDifference(renderer.image(c.t), *c.still, c.factor), 1e-5f) << "t " << c.t;
    }
}

TEST(FrameRendererTest, TransitionFramesDrawBothSlides) {
    velmora::test::TempDir dir;
    const std::string red = writePhoto(dir / "red.png", test::makeSolidPhoto(320, 180, 255, 0, 0));
    const std::string blue = writePhoto(dir / "blue.png", test::makeSolidPhoto(320, 180, 0, 0, 255));
    struct Case {
        TransitionKind kind;
        double t;       // within the 1 s transition starting at 2 s
        float left[3];  // linear colour at a quarter of the width
        float right[3]; // and at three quarters
    };
    // At 2.5 s a 1 s transition is halfway. The push then has red at x = 40 and blue at x = 120,
    // and the fade through black is fully black at both. At 2.0 s the dissolve has not begun to
    // mix.
    const Case cases[] = {
        {TransitionKind::pushLeft, 2.5, {1, 0, 0}, {0, 0, 1}}, // halfway: A's right half, then B's left half
        {TransitionKind::fadeThroughBlack, 2.5, {0, 0, 0}, {0, 0, 0}},
        {TransitionKind::dissolve, 2.0, {1, 0, 0}, {1, 0, 0}}, // its first frame is exactly A
    };
    for (const Case& c : cases) {
        FrameRenderer renderer(makeProject(kWidth, kHeight,
                                           {makeSlide(red, 2, LayoutMode::fill, MotionKind::none(),
                                                      TransitionSpec{c.kind, 1.0, 0}),
                                            makeSlide(blue, 2)}),
                               testPool());
        const ImageF& frame = renderer.image(c.t);
        for (int ch = 0; ch < 3; ++ch) {
            // Samples the middle row, with four floats per pixel; alpha is left out.
            EXPECT_NEAR(frame.row(kHeight / 2)[4 * (kWidth / 4) + ch], c.left[ch], 1e-3) << rawValue(c.kind);
            EXPECT_NEAR(frame.row(kHeight / 2)[4 * (3 * kWidth / 4) + ch], c.right[ch], 1e-3)
                << rawValue(c.kind);
        }
    }
}

TEST(FrameRendererTest, WritesAnyFrameAsPng) {
    velmora::test::TempDir dir;
    const std::string photo = writePhoto(dir / "a.png", test::makePatternPhoto(320, 180));
    FrameRenderer renderer(makeProject(kWidth, kHeight, {makeSlide(photo, 2)}), testPool());
    EXPECT_EQ(renderer.frameRect().width, kWidth);
    EXPECT_EQ(renderer.frameRect().height, kHeight);
    const std::string path = (dir / "frame.png").string();
    renderer.writePng(1.0, path);
    Image8 expected;
    // The expected pixels come from the same renderer and time, and PNG is lossless, so the
    // comparison below can be exact.
    toSrgb8(renderer.image(1.0), expected, renderer.context());
    const Image8 written = readPng(path);
    ASSERT_EQ(written.width, kWidth);
    ASSERT_EQ(written.height, kHeight);
    EXPECT_EQ(written.pixels, expected.pixels);
}

} // namespace
} // namespace slideengine
