// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideCompositor.h"

#include "engine/model/MotionKind.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/SlidePreparer.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <vips/vips.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace slideengine {
namespace {

// Renders prepared slides through the compositor and checks the pixels against references obtained
// in other ways. Each test writes a synthetic photo to a temporary folder, prepares a slide from
// its URL for a given frame size, and composites it at one moment of its motion into a float image
// of linear light. The references are a cover crop made by libvips, geometry worked out from the
// layout's proportions, and the compositor's own general path. Preparation and compositing must
// agree on frame size, so both get the same width and height.
struct VipsUnref {
    void operator()(VipsImage* image) const { g_object_unref(image); }
};
using VipsPtr = std::unique_ptr<VipsImage, VipsUnref>;

RenderSettings settingsOf(int width, int height) {
    RenderSettings s;
    s.width = width;
    s.height = height;
    s.fps = 30;
    return s;
}

// An independent cover crop: the photo file resized by libvips with Lanczos-3 in
// linear light, centre-cropped, back to 8-bit sRGB.
Image8 vipsCoverCrop(const std::string& path, int width, int height) {
    if (VIPS_INIT("velmora-test") != 0) {
        throw std::runtime_error("vips init");
    }
    VipsImage* raw = nullptr;
    VipsPtr in(vips_image_new_from_file(path.c_str(), nullptr));
    if (!in) {
        throw std::runtime_error("vips read");
    }
    // The larger ratio makes the photo cover the frame in both directions: 1200 x 900 into 640 x
    // 360 gives max(0.533, 0.4), hence 640 x 480.
    const double scale = std::max(double(width) / in->Xsize, double(height) / in->Ysize);
    if (vips_colourspace(in.get(), &raw, VIPS_INTERPRETATION_scRGB, nullptr) != 0) {
        throw std::runtime_error("vips linear");
    }
    // Each output is handed to an owner as soon as its call succeeds, so raw can be reused for the
    // next step and a later throw releases the earlier images.
    VipsPtr linear(raw);
    if (vips_resize(linear.get(), &raw, scale, "kernel", VIPS_KERNEL_LANCZOS3, nullptr) != 0) {
        throw std::runtime_error("vips resize");
    }
    VipsPtr resized(raw);
    const int left = (resized->Xsize - width) / 2;
    // For the 480-row cover this is (480 - 360) / 2 = 60, with no half-row offset that would lower
    // the PSNR.
    const int top = (resized->Ysize - height) / 2;
    if (vips_extract_area(resized.get(), &raw, left, top, width, height, nullptr) != 0) {
        throw std::runtime_error("vips crop");
    }
    VipsPtr cropped(raw);
    if (vips_colourspace(cropped.get(), &raw, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
        throw std::runtime_error("vips srgb");
    }
    VipsPtr srgb(raw);
    // Keeps red, green and blue and drops a possible alpha band, as the size check and the copy
    // below count three bytes per pixel.
    if (vips_extract_band(srgb.get(), &raw, 0, "n", 3, nullptr) != 0) {
        throw std::runtime_error("vips bands");
    }
    VipsPtr rgb(raw);
    std::size_t size = 0;
    void* bytes = vips_image_write_to_memory(rgb.get(), &size);
    if (!bytes || size != std::size_t(width) * height * 3) {
        g_free(bytes);
        throw std::runtime_error("vips memory");
    }
    Image8 out(width, height);
    const auto* src = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0, n = std::size_t(width) * height; i < n; ++i) {
        out.pixels[4 * i] = src[3 * i];
        out.pixels[4 * i + 1] = src[3 * i + 1];
        out.pixels[4 * i + 2] = src[3 * i + 2];
        out.pixels[4 * i + 3] = 255;
    }
    // libvips allocated this buffer and the caller owns it, so it must go back through g_free, on
    // the error path above as well.
    g_free(bytes);
    return out;
}

TEST(SlideCompositorTest, StillFillSlideMatchesAnIndependentCoverCrop) {
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    // 4:3 into 16:9: the cover is 640 x 480 and its centre crop starts on a whole row.
    const std::filesystem::path path = dir / "photo.png";
    const std::string url = test::writePhoto(path, test::makePatternPhoto(1200, 900));
    const SlidePreparer preparer(pool, settingsOf(640, 360));
    const auto prepared = preparer.prepare(test::makeSlide(url, 3, LayoutMode::fill));
    const SlideCompositor compositor(640, 360);
    ImageF frame;
    compositor.image(*prepared, MotionKind::none(), 0.4, frame, pool);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 360);

    Image8 actual;
    toSrgb8(frame, actual, pool);
    const Image8 expected = vipsCoverCrop(path.string(), 640, 360);
    const double db = test::psnr(actual, expected);
    // 35 dB corresponds to a root-mean-square error of about 4.5 codes out of 255, which leaves
    // room for two different resamplers but not for a shifted or wrongly scaled photo.
    if (db < 35.0) {
        ADD_FAILURE() << "PSNR " << db << " dB is below 35 dB; images in "
                      << test::writeEvidence("fill-cover-crop", actual, expected);
    }
}

TEST(SlideCompositorTest, FitSlideSitsInTheCentredBoxWithShadowOverTheDarkenedBackdrop) {
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    const std::uint8_t colour[3] = {200, 120, 60};
    const std::string url = test::writePhoto(dir / "flat.png", test::makeSolidPhoto(1200, 900, 200, 120, 60));
    const SlidePreparer preparer(pool, settingsOf(640, 360));
    const auto prepared = preparer.prepare(test::makeSlide(url, 3, LayoutMode::automatic));
    // The photo's 4:3 shape differs from 16:9 by a factor of 1.33, so the automatic layout must
    // resolve to fit during preparation; all the measurements below assume it.
    ASSERT_EQ(prepared->layout, LayoutMode::fitBlurredBackground);
    const SlideCompositor compositor(640, 360);
    ImageF frame;
    compositor.image(*prepared, MotionKind::none(), 0.0, frame, pool);

    const float photoRed = srgbDecodeTable()[colour[0]];
    // Frame values are linear light, four floats per pixel with row 0 at the top, so the photo's
    // 8-bit colour is decoded before comparing.
    auto red = [&](int x, int row) { return frame.row(row)[4 * x]; };
    // The box: 0.94 of the frame height, 4:3, centred. Count pixels at least half covered.
    int rows = 0;
    for (int y = 0; y < 360; ++y) {
        // The backdrop reaches 0.8 of the photo's red, so a threshold of 0.9 counts the photo's
        // rows and none beside it. About 338 are expected.
        rows += red(320, y) > 0.9f * photoRed ? 1 : 0;
    }
    int columns = 0;
    for (int x = 0; x < 640; ++x) {
        columns += std::abs(red(x, 180) - photoRed) < 0.05f * photoRed ? 1 : 0;
    }
    EXPECT_NEAR(rows, 0.94 * 360, 1.0);
    EXPECT_NEAR(columns, 0.94 * 360 * 4 / 3, 1.5);
    EXPECT_NEAR(red(320, 180), photoRed, 0.01f);

    // Beside the photo, away from its shadow: the backdrop at 80 %.
    const float backdrop = red(5, 180);
    EXPECT_NEAR(backdrop, 0.8f * photoRed, 0.01f);
    // The shadow falls 0.8 % of the frame height below the photo and spreads by
    // 1.2 %: just below the photo it is much darker than just above it.
    const int top = static_cast<int>((360 - 0.94 * 360) / 2); // first row of the photo, from the top
    const int bottom = 360 - top;                             // first row below it
    // The photo spans rows 10.8 to 349.2, so top is 10 and bottom 350. Rows 351 and 7 both lie
    // clear of its partly covered edge rows, and what they show is backdrop and shadow alone.
    const float below = red(320, bottom + 1);
    const float above = red(320, top - 3);
    EXPECT_LT(below, 0.8f * backdrop);
    EXPECT_GT(above, below);
    // The shadow's blur also reaches a little above the photo despite its downward offset, so this
    // row is darker than the open backdrop.
    EXPECT_LT(above, backdrop);
    for (int y = 0; y < 360; ++y) {
        EXPECT_FLOAT_EQ(frame.row(y)[4 * 3 + 3], 1.0f) << "the frame is opaque, row " << y;
    }
}

TEST(SlideCompositorTest, FitFramingAroundAnOpaquePhotoMatchesTheFullComposite) {
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    const SlidePreparer preparer(pool, settingsOf(320, 180));
    const SlideCompositor compositor(320, 180);
    struct Case {
        const char* name;
        int width, height;
        MotionKind motion;
        double progress;
    };
    const Case cases[] = {
        {"4:3 still", 1200, 900, MotionKind::none(), 0.0},
        {"2:3 zooming and panning", 600, 900, MotionKind::kenBurns(KenBurns{1.0, 1.1, {-1, 1}, {1, -1}}),
         0.3},
        {"wide photo panned", 1500, 500, MotionKind::kenBurns(KenBurns{1.05, 1.0, {2, -2}, {0, 0}}), 0.1},
    };
    for (const Case& c : cases) {
        const std::string url =
            test::writePhoto(dir / (std::string(c.name) + ".png"), test::makePatternPhoto(c.width, c.height));
        const auto opaque =
            preparer.prepare(test::makeSlide(url, 3, LayoutMode::fitBlurredBackground, c.motion));
        ASSERT_TRUE(opaque->opaque) << c.name;
        // A copy with the same prepared images, so a difference between the two frames can come
        // from nothing but the path taken.
        PreparedSlide general = *opaque;
        general.opaque = false; // takes the plain path: backdrop, shadow and photo over the whole frame
        ImageF expected;
        compositor.image(general, c.motion, c.progress, expected, pool);
        // Garbage left from an earlier frame must not show through anywhere.
        ImageF actual(320, 180);
        // Filling with 7 makes a missed pixel obvious: one that is left unwritten pushes the worst
        // error far above the tolerance.
        std::fill(actual.pixels.begin(), actual.pixels.end(), 7.0f);
        ImageF scratch;
        compositor.image(*opaque, c.motion, c.progress, actual, pool, scratch);
        float worst = 0;
        for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
            // Runs over all four channels, so a wrong alpha fails as well as a wrong colour.
            worst = std::max(worst, std::abs(actual.pixels[i] - expected.pixels[i]));
        }
        EXPECT_LT(worst, 1e-4f) << c.name;
    }
}

TEST(SlideCompositorTest, TransparentPhotosAreCompositedOverBlack) {
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    Image8 photo = test::makeSolidPhoto(1280, 720, 250, 200, 100);
    // Starts at 3 to touch the alpha bytes alone; 128 of 255 is about 50 % coverage.
    for (std::size_t i = 3; i < photo.pixels.size(); i += 4) {
        photo.pixels[i] = 128;
    }
    const std::string url = test::writePhoto(dir / "half.png", photo);
    const SlidePreparer preparer(pool, settingsOf(320, 180));
    const SlideCompositor compositor(320, 180);
    for (LayoutMode layout : {LayoutMode::fill, LayoutMode::fitBlurredBackground}) {
        const auto prepared = preparer.prepare(test::makeSlide(url, 3, layout));
        EXPECT_FALSE(prepared->opaque);
        ImageF frame;
        compositor.image(*prepared, MotionKind::none(), 0.5, frame, pool);
        // Tracks the minimum over the whole frame, so a single pixel that is not opaque fails the
        // check.
        float lowestAlpha = 1;
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                lowestAlpha = std::min(lowestAlpha, frame.row(y)[4 * x + 3]);
            }
        }
        EXPECT_FLOAT_EQ(lowestAlpha, 1.0f) << rawValue(layout);
        // The centre pixel has a simple expected value in the fill layout alone, because in the
        // fit layout the backdrop shows through the photo. Alpha scales linear light, so the
        // colour is decoded first and then multiplied by 128 / 255.
        if (layout == LayoutMode::fill) {
            // Half the photo's light, the rest black.
            EXPECT_NEAR(frame.row(90)[4 * 160], srgbDecodeTable()[250] * 128 / 255.0f, 2e-3f);
        }
    }
}

TEST(SlideCompositorTest, PanBeyondTheOverflowUncoversOpaqueBlack) {
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    const std::string url =
        test::writePhoto(dir / "wide.png", test::makeSolidPhoto(1200, 600, 250, 250, 250));
    const SlidePreparer preparer(pool, settingsOf(320, 180));
    // Baked 396 x 198 at a 1.1 zoom: 38 pixels of overflow on each side, and a pan of 3
    // moves the photo 114 pixels right, uncovering the left 76 columns.
    const MotionKind pan = MotionKind::kenBurns(KenBurns{1.1, 1.1, {3, 0}, {3, 0}});
    const auto prepared = preparer.prepare(test::makeSlide(url, 3, LayoutMode::fill, pan));
    // The photo itself is opaque, yet it does not cover the frame here, so the compositor may not
    // rely on that flag to leave the background unpainted.
    ASSERT_TRUE(prepared->opaque);
    ImageF frame;
    SlideCompositor(320, 180).image(*prepared, pan, 0.5, frame, pool);
    // All three columns lie left of the photo's edge at -38 + 114 = 76, and 74 stops just short of
    // it so that edge filtering does not disturb the exact comparison with black.
    for (int x : {0, 40, 74}) {
        const float* p = frame.row(90) + 4 * x;
        EXPECT_EQ(p[0], 0.0f) << "column " << x;
        EXPECT_EQ(p[3], 1.0f) << "column " << x;
    }
    EXPECT_NEAR(frame.row(90)[4 * 100], srgbDecodeTable()[250], 1e-3f);
}

} // namespace
} // namespace slideengine
