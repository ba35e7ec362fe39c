// SPDX-License-Identifier: GPL-3.0-or-later
// The frames the export and the preview take from the renderer (drawn band by
// band straight into their output for a slide on its own) against the whole
// float frame converted afterwards.
#include "engine/render/FrameRenderer.h"

#include "engine/model/KenBurns.h"
#include "engine/model/LogoOverlay.h"
#include "engine/model/TextLayer.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/util/FileUrl.h"
#include "render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace slideengine {
namespace {

using test::makePatternPhoto;
using test::makeProject;
using test::makeSlide;
using test::writePhoto;

// Not a multiple of the band height, so the last band is a short one.
constexpr int kWidth = 320;
// Even, so that halving it for the chroma planes gives exactly 91 rows.
constexpr int kHeight = 182;

// Buffers for one 4:2:0 frame: luma at full size and two chroma planes at half width and half
// height, 320x182 and 160x91 here. The rows have no padding, so each stride equals its plane's
// width.
struct Planes {
    std::vector<std::uint8_t> y = std::vector<std::uint8_t>(kWidth * kHeight);
    std::vector<std::uint8_t> cb = std::vector<std::uint8_t>(kWidth / 2 * (kHeight / 2));
    std::vector<std::uint8_t> cr = std::vector<std::uint8_t>(kWidth / 2 * (kHeight / 2));
    // The view only points into the vectors, so it is valid as long as this object lives and they
    // are not resized.
    YCbCrPlanes view() { return {y.data(), kWidth, cb.data(), kWidth / 2, cr.data(), kWidth / 2}; }
};

// A photo with transparent corners and a half-transparent band.
Image8 makeAlphaPhoto(int width, int height) {
    // Only alpha is changed below. The pattern's colours stay in the transparent pixels, so a
    // drawing path that ignored alpha would let them show.
    Image8 photo = makePatternPhoto(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // For 400x260 the corners are the pixels with x below 80 or above 320 and y below 52
            // or above 208; the half-transparent band covers rows 131 to 155. The two areas do not
            // overlap, so their order has no effect.
            std::uint8_t& a = photo.row(y)[4 * x + 3];
            if ((x < width / 5 || x > 4 * width / 5) && (y < height / 5 || y > 4 * height / 5)) a = 0;
            else if (y > height / 2 && y < height / 2 + height / 10) a = 128;
        }
    return photo;
}

MotionKind kenBurns(double s0, double s1, Vec2 p0, Vec2 p1) {
    return MotionKind::kenBurns(KenBurns{s0, s1, p0, p1});
}

// The project is built by a function and not stored, because its photos must be written into a
// directory that exists only while the test runs.
struct ShowCase {
    const char* name;
    std::function<Project(const std::filesystem::path& dir)> make;
};

const TransitionSpec kDissolve{TransitionKind::dissolve, 0.5, 0};

// Each entry combines layouts, motions, overlays and transitions so that sampling its whole length
// passes through frames of one slide, frames of two slides and frames under a fade or overlay. The
// builders write their own photos and share no state.
const ShowCase kShows[] = {
    {"fill with every motion, fades from and to black",
     [](const std::filesystem::path& dir) {
         const std::string photo = writePhoto(dir / "wide.png", makePatternPhoto(640, 400));
         return makeProject(kWidth, kHeight,
                            {makeSlide(photo, 1.5, LayoutMode::fill, kenBurns(1.0, 1.3, {0, 0}, {0.4, -0.3}),
                                       kDissolve),
                             makeSlide(photo, 1.5, LayoutMode::fill, kenBurns(1.25, 1.0, {-0.8, 0.5}, {0.6, 0}),
                                       kDissolve),
                             makeSlide(photo, 1.0, LayoutMode::fill)},
                            0.4, 0.4);
     }},
    {"fit over the blurred backdrop, still and moving",
     [](const std::filesystem::path& dir) {
         // One photo is narrower than the frame and one is wider, so the backdrop shows at the
         // sides for the first and above and below for the second.
         const std::string tall = writePhoto(dir / "tall.png", makePatternPhoto(300, 520));
         const std::string wide = writePhoto(dir / "wide.png", makePatternPhoto(700, 300));
         return makeProject(kWidth, kHeight,
                            {makeSlide(tall, 1.5, LayoutMode::fitBlurredBackground,
                                       kenBurns(1.0, 1.2, {0.5, 0.5}, {-0.5, 0}), kDissolve),
                             makeSlide(wide, 1.0, LayoutMode::fitBlurredBackground)});
     }},
    {"photos with transparency, filled and fitted",
     [](const std::filesystem::path& dir) {
         // The same photo is used in both layouts, so its transparent parts are met when it fills
         // the frame and when it lies over the backdrop.
         const std::string alpha = writePhoto(dir / "alpha.png", makeAlphaPhoto(400, 260));
         return makeProject(kWidth, kHeight,
                            {makeSlide(alpha, 1.2, LayoutMode::fill, kenBurns(1.0, 1.2, {0, 0}, {0.3, 0.3}),
                                       kDissolve),
                             makeSlide(alpha, 1.2, LayoutMode::fitBlurredBackground)});
     }},
    {"text entering, resting and blurred in, and a logo",
     [](const std::filesystem::path& dir) {
         const std::string photo = writePhoto(dir / "wide.png", makePatternPhoto(640, 360));
         const std::string logo = writePhoto(dir / "logo.png", makeAlphaPhoto(120, 80));
         Slide first = makeSlide(photo, 2.0, LayoutMode::fill, kenBurns(1.0, 1.1, {0, 0}, {0, 0}), kDissolve);
         // The accented letters need marks above and below the line. With different delays and
         // effects, the two texts are at different stages of their entrance in the same frame.
         TextLayer title = TextLayer::title("Mùa hè 2026");
         title.effect = TextEffect::slideUp;
         title.delay = 0.2;
         TextLayer caption = TextLayer::caption("Biển và nắng");
         caption.effect = TextEffect::fade;
         caption.delay = 0.0;
         first.texts = {title, caption};
         Slide second = makeSlide(photo, 1.5, LayoutMode::fitBlurredBackground);
         TextLayer blurred = TextLayer::subtitle("Kỷ niệm");
         blurred.effect = TextEffect::blurIn;
         blurred.delay = 0.1;
         second.texts = {blurred};
         Project project = makeProject(kWidth, kHeight, {first, second}, 0.3, 0);
         // Only the image is set; position and size keep their defaults. The file has transparent
         // and half-transparent parts, so it has to be blended over the slide.
         LogoOverlay mark;
         mark.url = logo;
         project.logo = mark;
         return project;
     }},
    {"fades through black, blurred and plain dissolves under a logo, in the whole-video fades",
     [](const std::filesystem::path& dir) {
         const std::string wide = writePhoto(dir / "wide.png", makePatternPhoto(640, 400));
         const std::string tall = writePhoto(dir / "tall.png", makePatternPhoto(300, 520));
         const std::string logo = writePhoto(dir / "logo.png", makeAlphaPhoto(120, 80));
         // The first transition runs from 0.2 to 0.8 s and crosses the end of the 0.4 s fade-in.
         // The show is 2.9 s long and its last dissolve runs from 2.2 to 2.7 s, across the start
         // of the 0.5 s fade-out.
         const TransitionSpec black{TransitionKind::fadeThroughBlack, 0.6, 0};
         const TransitionSpec blurred{TransitionKind::blurDissolve, 0.4, 0};
         // Short holds: the first and last transitions lie in the fades from and to black.
         Project project = makeProject(
             kWidth, kHeight,
             {makeSlide(wide, 0.2, LayoutMode::fill, kenBurns(1.0, 1.3, {0, 0}, {0.4, -0.3}), black),
              makeSlide(tall, 0.5, LayoutMode::fitBlurredBackground,
                        kenBurns(1.0, 1.2, {0.5, 0.5}, {-0.5, 0}), blurred),
              makeSlide(wide, 0.5, LayoutMode::fill, MotionKind::none(), kDissolve),
              makeSlide(tall, 0.2, LayoutMode::fitBlurredBackground)},
             0.4, 0.5);
         LogoOverlay mark;
         mark.url = logo;
         project.logo = mark;
         return project;
     }},
    {"pushes, slides and a zoom cross-fade over moving sides, one under text",
     [](const std::filesystem::path& dir) {
         const std::string wide = writePhoto(dir / "wide.png", makePatternPhoto(640, 400));
         const std::string tall = writePhoto(dir / "tall.png", makePatternPhoto(300, 520));
         const auto moving = [](TransitionKind kind) { return TransitionSpec{kind, 0.5, 0}; };
         // This slide takes part in two transitions, the push that brings it in and the slide that
         // replaces it, so its title is drawn together with a neighbour on both sides.
         Slide titled = makeSlide(tall, 0.3, LayoutMode::fitBlurredBackground,
                                  kenBurns(1.0, 1.2, {0.5, 0.5}, {-0.5, 0}), moving(TransitionKind::slideUp));
         titled.texts = {TextLayer::title("Mùa hè 2026")};
         // Six holds of 0.3 s and five transitions of 0.5 s make 4.3 s, so more than half of the
         // sampled frames show two slides at once.
         return makeProject(
             kWidth, kHeight,
             {makeSlide(wide, 0.3, LayoutMode::fill, kenBurns(1.0, 1.3, {0, 0}, {0.4, -0.3}),
                        moving(TransitionKind::pushLeft)),
              titled,
              makeSlide(wide, 0.3, LayoutMode::fill, MotionKind::none(),
                        moving(TransitionKind::zoomCrossfade)),
              makeSlide(tall, 0.3, LayoutMode::fitBlurredBackground, MotionKind::none(),
                        moving(TransitionKind::pushDown)),
              makeSlide(wide, 0.3, LayoutMode::fill, kenBurns(1.25, 1.0, {-0.8, 0.5}, {0.6, 0}),
                        moving(TransitionKind::slideRight)),
              makeSlide(tall, 0.3, LayoutMode::fitBlurredBackground)});
     }},
};

class FrameRendererOutput : public ::testing::TestWithParam<ShowCase> {
  protected:
    velmora::test::TempDir dir;
};

// Every 1/15 s of the show: the export's planes within rounding of the whole
// frame's exact conversion, the preview's image within two levels of its own.
TEST_P(FrameRendererOutput, BandsGiveTheWholeFramesPicture) {
    const Project project = GetParam().make(dir.path());
    // Two renderers keep the two ways of drawing from sharing prepared slides. Their pools differ
    // in size, so a result that depended on how the work is divided among threads would appear as
    // a difference.
    FrameRenderer drawn(project, std::make_shared<ThreadPool>(4));
    FrameRenderer whole(project, std::make_shared<ThreadPool>(3));
    ThreadPool pool(2);
    // Reused for all frames of the show; the drawing and conversion calls fill them anew for each
    // time.
    Planes actual, expected;
    Image8 shown, reference;
    double squared = 0, shownSquared = 0;
    long samples = 0, shownSamples = 0;
    for (double t = 0; t < whole.timeline().totalDuration(); t += 1.0 / 15) {
        SCOPED_TRACE(testing::Message() << "t " << t);
        drawn.drawYCbCr(t, actual.view());
        // Both references are converted from this one float frame before the renderer is asked for
        // the next.
        const ImageF& frame = whole.image(t);
        toYCbCr420Bt709(frame, expected.view(), pool);
        toOutputRgb8(frame, reference, pool);
        int worst = 0;
        // Pairs each drawn plane with its reference, so one loop measures luma and both chroma
        // planes.
        for (auto [a, e] : {std::pair{&actual.y, &expected.y}, {&actual.cb, &expected.cb}, {&actual.cr, &expected.cr}})
            for (std::size_t i = 0; i < a->size(); ++i) {
                const int d = std::abs(int((*a)[i]) - int((*e)[i]));
                // The worst difference is kept per frame and the squared sum over the whole show:
                // the first catches a single wrong pixel, the second a small error spread over
                // many.
                worst = std::max(worst, d);
                squared += d * d;
                ++samples;
            }
        EXPECT_LE(worst, 2);
        drawn.drawOutputRgb8(t, shown);
        // The sizes must match before the loop below uses the shown image's length to index the
        // reference.
        ASSERT_EQ(shown.width, kWidth);
        ASSERT_EQ(shown.height, kHeight);
        int worstShown = 0;
        // Covers all four channels, so a wrong alpha counts as much as a wrong colour.
        for (std::size_t i = 0; i < shown.pixels.size(); ++i) {
            const int d = std::abs(int(shown.pixels[i]) - int(reference.pixels[i]));
            worstShown = std::max(worstShown, d);
            shownSquared += d * d;
        }
        EXPECT_LE(worstShown, 2) << test::writeEvidence("bands-" + std::to_string(int(t * 15)), shown,
                                                        reference);
        shownSamples += long(shown.pixels.size());
    }
    // Two identical outputs would divide by zero, so 99 is used for them. The limit of 50 dB
    // allows a mean squared error of about 0.65: if all samples were off by one level, the result
    // would be about 48.1 dB and fail, although the limit of two levels per sample would pass.
    const double psnr = squared > 0 ? 10 * std::log10(255.0 * 255.0 * double(samples) / squared) : 99;
    EXPECT_GE(psnr, 50.0);
    const double shownPsnr =
        shownSquared > 0 ? 10 * std::log10(255.0 * 255.0 * double(shownSamples) / shownSquared) : 99;
    EXPECT_GE(shownPsnr, 50.0);
}

// Test names may not contain spaces or commas, as the descriptions do, so the index is used
// instead.
INSTANTIATE_TEST_SUITE_P(Shows, FrameRendererOutput, ::testing::ValuesIn(kShows),
                         [](const auto& info) { return "show" + std::to_string(info.index); });

// A slow pan drawn at 30 fps: the centroid of a soft spot follows the
// sub-pixel position, so it must move on every frame and by smoothly changing
// steps; stepping to whole pixels would leave it still on some frames and
// jump on others.
TEST(FrameRendererOutputMotion, KenBurnsPanMovesBySubPixelSteps) {
    velmora::test::TempDir dir;
    Image8 spot(800, 400);
    for (int y = 0; y < spot.height; ++y)
        for (int x = 0; x < spot.width; ++x) {
            const double dx = x - 400.0, dy = y - 200.0;
            std::uint8_t* p = spot.row(y) + 4 * x;
            // A Gaussian spot on a dark grey ground: 240 at its centre, about 153 at 20 pixels
            // from it and 20 far away. Its soft slope turns a shift by part of a pixel into
            // changed brightness values.
            p[0] = p[1] = p[2] = static_cast<std::uint8_t>(std::lround(20 + 220 * std::exp(-(dx * dx + dy * dy) / 800.0)));
            p[3] = 255;
        }
    const std::string photo = writePhoto(dir / "spot.png", spot);
    // The scale is 1.2 at both ends and only the horizontal position changes, so the spot moves
    // sideways without growing.
    const Project project = makeProject(
        kWidth, kHeight, {makeSlide(photo, 4.0, LayoutMode::fill, kenBurns(1.2, 1.2, {-0.5, 0}, {0.5, 0}))});
    FrameRenderer renderer(project, std::make_shared<ThreadPool>(4));
    Planes planes;
    std::vector<double> centres;
    // Frames 30 to 90 cover the time from 1 to 3 s of the 4 s slide, which leaves out the start
    // and the end of the motion.
    for (int i = 30; i <= 90; ++i) {
        renderer.drawYCbCr(i / 30.0, planes.view());
        double mass = 0, moment = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Subtracting 40 and clamping at zero removes the dark ground, which would
                // otherwise pull the centroid towards the middle of the frame. A luma of 100
                // weighs 60, one of 35 weighs nothing.
                const double w = std::max(0, planes.y[y * kWidth + x] - 40);
                mass += w;
                moment += w * x;
            }
        // If no pixel were brighter than 40, this would be 0 / 0. The NaN makes the comparisons
        // below false, so a missing spot fails the test.
        centres.push_back(moment / mass);
    }
    // The pan's direction decides which way the spot goes.
    const double sign = centres.back() > centres.front() ? 1.0 : -1.0;
    // Distance moved since the previous frame, positive in the direction of the pan. It needs an
    // index of at least 1.
    auto step = [&](std::size_t i) { return sign * (centres[i] - centres[i - 1]); };
    const double meanStep = sign * (centres.back() - centres.front()) / double(centres.size() - 1);
    // These limits make the checks below meaningful: a spot that hardly moves proves nothing, and
    // at well under a pixel per frame, whole-pixel stepping would have to leave some frames
    // without movement.
    ASSERT_GT(meanStep, 0.05) << "the spot follows the pan";
    ASSERT_LT(meanStep, 0.8) << "a pan slower than a pixel per frame";
    for (std::size_t i = 1; i < centres.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "frame " << 30 + i);
        // With a mean of 0.4 pixels, each step has to exceed 0.12 and may differ from the one
        // before by less than 0.1. Whole-pixel steps of 0 and 1 break both rules.
        EXPECT_GT(step(i), 0.3 * meanStep);
        // The first step has no predecessor; step(0) would read before the start of the vector.
        if (i > 1) EXPECT_LT(std::abs(step(i) - step(i - 1)), 0.25 * meanStep);
    }
}

} // namespace
} // namespace slideengine
