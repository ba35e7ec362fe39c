// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlidePreparer.h"

#include "engine/SlideEngineError.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/util/FileUrl.h"
#include "render/RenderTestSupport.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>

namespace slideengine {
namespace {

using test::makePatternPhoto;
using test::makeSlide;
using test::writePhoto;

// Checks what SlidePreparer turns photo files into: the layout it picks, the sizes of the scaled
// main image and of the blurred backdrop, the backdrop's colour and position, and the errors it
// throws. Each test writes its photos into a temporary folder, wraps the file URL in a slide and
// calls prepare() on a preparer built for the 640 x 360 frame set here. The thread pool is
// declared before the preparer that is built from it, so it is destroyed after it. Expected sizes
// and positions are worked out by hand from this frame size, so changing it invalidates most
// numbers below.
RenderSettings settings640() {
    RenderSettings s;
    s.width = 640;
    s.height = 360;
    s.fps = 30;
    return s;
}

// The two empty braces leave the remaining KenBurns members at their value-initialised state, so a
// case varies nothing but the start and end scale.
MotionKind zoom(double from, double to) {
    return MotionKind::kenBurns(KenBurns{from, to, {}, {}});
}

TEST(SlidePreparerTest, ResolvesTheLayoutAndBakesAtTheSizeTheMotionNeeds) {
    struct Case {
        const char* name;
        int photoWidth, photoHeight;
        LayoutMode requested;
        MotionKind motion;
        LayoutMode layout;
        // Sizes are the exact scaled size rounded up. Covering 640 x 360 with 1200 x 800 takes a
        // scale of 640/1200, giving 640 x 426.7, hence 427. Fitting 1200 x 900 into 94 % of the
        // frame (601.6 x 338.4) takes 338.4/900 = 0.376, giving 451.2 x 338.4, hence 452 x 339.
        int mainWidth, mainHeight;
        bool backdrop;
    };
    // With a zoom, the larger of its two ends decides the size, whichever comes first, so the
    // image is never enlarged at the closest point. The 3:2 fit gives 507.6 x 338.4 at rest; times
    // 1.06 that is 538.1 x 358.7, hence 539 x 359.
    const Case cases[] = {
        {"3:2 auto fills", 1200, 800, LayoutMode::automatic, MotionKind::none(), LayoutMode::fill, 640, 427,
         false},
        {"16:9 auto fills exactly", 1280, 720, LayoutMode::automatic, MotionKind::none(), LayoutMode::fill,
         640, 360, false},
        {"4:3 auto fits in 94 %", 1200, 900, LayoutMode::automatic, MotionKind::none(),
         LayoutMode::fitBlurredBackground, 452, 339, true},
        {"2:3 auto fits in 94 %", 800, 1200, LayoutMode::automatic, MotionKind::none(),
         LayoutMode::fitBlurredBackground, 226, 339, true},
        {"explicit fill of 4:3 zooming out bakes 1.1 times the cover", 1200, 900, LayoutMode::fill,
         zoom(1.1, 1.0), LayoutMode::fill, 704, 528, false},
        {"explicit fit of 3:2 with zoom in", 1200, 800, LayoutMode::fitBlurredBackground, zoom(1.0, 1.06),
         LayoutMode::fitBlurredBackground, 539, 359, true},
    };
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    const SlidePreparer preparer(pool, settings640());
    EXPECT_EQ(preparer.maxPixelSize(), 1280);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url =
            writePhoto(dir / (std::string(c.name) + ".png"), makePatternPhoto(c.photoWidth, c.photoHeight));
        const auto prepared = preparer.prepare(makeSlide(url, 3, c.requested, c.motion));
        EXPECT_EQ(prepared->layout, c.layout);
        EXPECT_EQ(prepared->main.width, c.mainWidth);
        EXPECT_EQ(prepared->main.height, c.mainHeight);
        // Fatal on a mismatch, because the lines below dereference the optional.
        ASSERT_EQ(prepared->background.has_value(), c.backdrop);
        if (c.backdrop) {
            EXPECT_EQ(prepared->background->width, 672); // 1.05 times the frame
            EXPECT_EQ(prepared->background->height, 378);
        }
    }
}

TEST(SlidePreparerTest, BackdropIsThePhotoAtEightyPercentInLinearLight) {
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    const SlidePreparer preparer(pool, settings640());
    const std::string url = writePhoto(dir / "solid.png", test::makeSolidPhoto(900, 900, 200, 120, 60));
    const auto prepared = preparer.prepare(makeSlide(url, 3, LayoutMode::automatic));
    ASSERT_TRUE(prepared->background.has_value());
    const Image8& bg = *prepared->background;
    const std::uint8_t photo[3] = {200, 120, 60};
    // A flat photo blurs to itself, so every backdrop pixel, borders included, is 0.8 of it.
    for (const auto& [x, y] :
         {std::pair{0, 0}, {bg.width / 2, bg.height / 2}, {bg.width - 1, bg.height - 1}}) {
        for (int c = 0; c < 3; ++c) {
            // The factor applies to the decoded linear value, and the result is encoded again.
            // Multiplying the sRGB code itself, 0.8 * 200 = 160, would give a visibly darker
            // backdrop than this expects.
            const int expected = linearToSrgb8(0.8f * srgbDecodeTable()[photo[c]]);
            EXPECT_NEAR(bg.row(y)[4 * x + c], expected, 1) << "pixel " << x << "," << y << " channel " << c;
        }
        // Dimming must touch colour only; an alpha scaled along with it would come out near 204.
        EXPECT_EQ(bg.row(y)[4 * x + 3], 255);
    }
}

TEST(SlidePreparerTest, BackdropShowsTheCentreOfThePhotoWhereItBelongs) {
    // A photo red on one side of a line and blue on the other; the backdrop crosses
    // from red to blue where the aspect-filled, centred photo puts that line.
    struct Case {
        const char* name;
        int width, height;
        bool vertical;   // the line runs across rows (split at a row) or columns
        int split;       // first blue row or column of the photo
        // The backdrop is 672 x 378. The portrait photo fills it at 672/600 = 1.12 and becomes
        // 1008 high, so (1008 - 378) / 2 = 315 rows are cut off the top, and row 400 lands at 448
        // - 315 = 133. The landscape photo fills it at 378/600 = 0.63, 231 columns are cut off the
        // left, and column 700 lands at 441 - 231 = 210.
        double expected; // where the backdrop turns blue (top-down row, or column)
    };
    const Case cases[] = {
        {"portrait split at a row", 600, 900, true, 400, 133.0},
        {"landscape split at a column", 1800, 600, false, 700, 210.0},
    };
    velmora::test::TempDir dir;
    ThreadPool pool(4);
    const SlidePreparer preparer(pool, settings640());
    for (const Case& c : cases) {
        Image8 photo = test::makeSolidPhoto(c.width, c.height, 255, 0, 0);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                if ((c.vertical ? y : x) >= c.split) {
                    photo.row(y)[4 * x] = 0;
                    photo.row(y)[4 * x + 2] = 255;
                }
            }
        }
        const std::string url = writePhoto(dir / (std::string(c.name) + ".png"), photo);
        const auto prepared = preparer.prepare(makeSlide(url, 3, LayoutMode::fitBlurredBackground));
        ASSERT_TRUE(prepared->background.has_value());
        const Image8& bg = *prepared->background;
        const int length = c.vertical ? bg.height : bg.width;
        // Stays -1 if blue never wins, which is far outside the tolerance of both cases and so
        // fails the check.
        int crossing = -1;
        for (int i = 0; i < length && crossing < 0; ++i) {
            // Walks along the middle column or row, across the line. The blur is symmetric, so red
            // and blue are equal on the line itself and the first pixel with more blue marks it,
            // however soft the edge is.
            const std::uint8_t* p =
                c.vertical ? bg.row(i) + 4 * (bg.width / 2) : bg.row(bg.height / 2) + 4 * i;
            if (p[2] > p[0]) {
                crossing = i;
            }
        }
        EXPECT_NEAR(crossing, c.expected, 2.0) << c.name;
    }
}

TEST(SlidePreparerTest, AnUnreadablePhotoFailsWithItsPathAndWhy) {
    namespace fs = std::filesystem;
    velmora::test::TempDir dir;
    const auto& photos = velmora::test::testPhotos().paths;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make; // nothing: the file does not exist
        FailureReason reason;
        bool denyReading = false;
    };
    // The name ends in a photo extension even for the folder and the text file, so the reason has
    // to come from what is on disk.
    const std::vector<Case> cases = {
        {"missing.png", nullptr, FailureReason::notFound},
        {"album.jpg", [](const fs::path& p) { fs::create_directories(p); }, FailureReason::isFolder},
        {"empty.jpg", [](const fs::path& p) { velmora::test::writeFile(p, ""); }, FailureReason::emptyFile},
        {"notes.jpg", [](const fs::path& p) { velmora::test::writeFile(p, "not a photo"); },
         FailureReason::unsupportedFormat},
        {"table.jpg", [&](const fs::path& p) { velmora::test::writeBrokenTableJpeg(photos[0], p); },
         FailureReason::damaged},
        {"half.png", [&](const fs::path& p) { velmora::test::writeTruncatedCopy(photos[4], p); },
         FailureReason::damaged},
        {"private.jpg", [&](const fs::path& p) { fs::copy_file(photos[0], p); }, FailureReason::noReadPermission,
         true},
    };
    ThreadPool pool(2);
    const SlidePreparer preparer(pool, settings640());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = dir / c.name;
        if (c.make) c.make(path);
        // Filled after make() has put the file in place, and destroyed at the end of each pass, so
        // the denial does not outlast its own case.
        std::optional<velmora::test::ReadDenied> denied;
        if (c.denyReading) denied.emplace(path);
        try {
            preparer.prepare(makeSlide(fileUrlFromPath(path), 3));
            // Reached only if prepare() returns. An exception of another type is not caught here
            // and fails the test through GoogleTest.
            ADD_FAILURE() << "must not prepare";
        } catch (const SlideEngineError& error) {
            EXPECT_EQ(error.kind(), SlideEngineError::Kind::cannotLoadImage);
            EXPECT_EQ(error.description(),
                      "Không đọc được ảnh: " + path.string() + " (" + std::string(reasonText(c.reason)) + ")");
        }
    }
}

TEST(SlidePreparerTest, APhotoTooThinToFillFailsWithTheBufferSizeInsteadOfExhaustingMemory) {
    velmora::test::TempDir dir;
    ThreadPool pool(2);
    const SlidePreparer preparer(pool, settings640());
    // Covering 640 x 360 with a 1 x 1200 photo would take a 640 x 768000 image.
    const std::string url = writePhoto(dir / "thread.png", test::makeSolidPhoto(1, 1200, 10, 20, 30));
    try {
        preparer.prepare(makeSlide(url, 3, LayoutMode::fill));
        ADD_FAILURE() << "the slide must not prepare";
    } catch (const SlideEngineError& error) {
        EXPECT_EQ(error.kind(), SlideEngineError::Kind::renderFailed);
        EXPECT_EQ(error.description(), "Lỗi render: pixel buffer (640.0, 768000.0)");
    }
    // Fitted, the same photo prepares: its backdrop is made from the part of it that shows.
    const auto fitted = preparer.prepare(makeSlide(url, 3, LayoutMode::automatic));
    // The automatic layout avoids the oversized buffer because it does not try to cover the frame
    // with so narrow a photo.
    EXPECT_EQ(fitted->layout, LayoutMode::fitBlurredBackground);
    ASSERT_TRUE(fitted->background.has_value());
    EXPECT_EQ(fitted->background->width, 672);
    // Row 189, column 336 is the middle of the 672 x 378 backdrop; its red must be the photo's 10
    // dimmed to 0.8 in linear light.
    EXPECT_NEAR(fitted->background->row(189)[4 * 336], linearToSrgb8(0.8f * srgbDecodeTable()[10]), 1);
}

} // namespace
} // namespace slideengine
