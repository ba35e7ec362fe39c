// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideFraming.h"

#include <gtest/gtest.h>

#include <string>

namespace slideengine {
namespace {

// Checks the geometry of slide framing as plain numbers, without rendering pixels. It follows the
// order in which a slide is framed: choosing between fill and fit from the two shapes, finding the
// scale at which to bake the photo, then planning where photo, shadow and backdrop go at a given
// progress. Positions are in frame pixels measured from the bottom left, with y pointing up.
// Expected values are written as the arithmetic that yields them, so a changed proportion shows up
// in the case that uses it.
constexpr Size kFrame{1920, 1080};

TEST(SlideFramingTest, AutoLayoutFillsOnlyPhotosCloseToTheFrameShape) {
    struct Case {
        const char* name;
        Size image;
        Size frame;
        bool fills;
    };
    // The mismatch is the larger aspect ratio divided by the smaller: 1.778 / 1.5 = 1.185 for 3:2
    // in 16:9. The limit itself still fills, and 1.25 is exact in binary, so the boundary case
    // does not hinge on rounding.
    const Case cases[] = {
        {"3:2 in 16:9 (mismatch 1.185)", {3000, 2000}, kFrame, true},
        {"4:3 in 16:9 (mismatch 1.333)", {4000, 3000}, kFrame, false},
        {"2:3 in 16:9 (mismatch 2.67)", {2000, 3000}, kFrame, false},
        {"equal aspect", {3840, 2160}, kFrame, true},
        {"mismatch exactly at the threshold", {1250, 1000}, {1000, 1000}, true},
        {"mismatch just above the threshold", {1251, 1000}, {1000, 1000}, false},
        {"portrait frame, landscape photo", {3000, 2000}, {1080, 1920}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autoLayoutFills(c.image, c.frame, 1.25), c.fills) << c.name;
    }
}

TEST(SlideFramingTest, PreparationScaleCoversOrFitsTheBoxTimesTheHeadroom) {
    // Fill covers the frame; fit sits inside 94 % of it; both carry the motion's largest zoom.
    EXPECT_DOUBLE_EQ(preparationScale(FramedLayout::fill, {3000, 2000}, kFrame, 1.0), 0.64);
    // 0.64 is the larger of 1920 / 3000 and 1080 / 2000, so width decides. The zoom multiplies it
    // so that the photo has enough pixels at its closest.
    EXPECT_DOUBLE_EQ(preparationScale(FramedLayout::fill, {3000, 2000}, kFrame, 1.1), 0.64 * 1.1);
    // Fit takes the smaller ratio instead: the height limits the 4:3 photo, and the width limits
    // the 2:1 photo below.
    EXPECT_DOUBLE_EQ(preparationScale(FramedLayout::fit, {4000, 3000}, kFrame, 1.0), 0.94 * 1080 / 3000);
    EXPECT_DOUBLE_EQ(preparationScale(FramedLayout::fit, {2000, 1000}, kFrame, 1.06),
                     0.94 * 1920 / 2000 * 1.06);
    // Headroom does not drop below 1, so a motion that stays under full size is still baked at
    // full size.
    EXPECT_DOUBLE_EQ((MotionEnds{0.9, 0.95}).headroom(), 1.0);
    EXPECT_DOUBLE_EQ((MotionEnds{1.1, 1.0}).headroom(), 1.1);
}

TEST(SlideFramingTest, ProgressOutsideTheSpanHoldsTheEnds) {
    // A zoom out from 1.1 to 1.0 of a 3:2 photo baked at 1.1 times its cover size.
    const MotionEnds zoomOut{1.1, 1.0, 0.5, -0.5, -1.0, 1.0};
    const Size baked{1920 * 1.1, 1280 * 1.1};
    struct Case {
        double progress;
        double scale, tx, ty;
    };
    // The plan's scale is the zoom divided by the baked 1.1. At the start the 2112 x 1408 photo
    // overflows by (2112 - 1920) / 2 = 96 and (1408 - 1080) / 2 = 164 per side, and each offset is
    // minus the overflow plus pan times overflow: -48 and -246. Progress below 0 or above 1 must
    // give the same plan as the nearest end.
    const Case cases[] = {
        // Start: relative scale 1, overflow (96, 164), pan (0.5, -0.5).
        {0.0, 1.0, -96 + 48, -164 - 82},
        {-0.3, 1.0, -96 + 48, -164 - 82},
        // End: relative scale 1 / 1.1, the photo just covers in x, overflow (0, 100), pan (-1, 1).
        {1.0, 1 / 1.1, 0, 0},
        {1.7, 1 / 1.1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        const FramingPlan plan =
            planFraming(FramedLayout::fill, baked, std::nullopt, zoomOut, c.progress, kFrame);
        EXPECT_NEAR(plan.main.scale, c.scale, 1e-12);
        EXPECT_NEAR(plan.main.tx, c.tx, 1e-9);
        EXPECT_NEAR(plan.main.ty, c.ty, 1e-9);
        EXPECT_FALSE(plan.shadow.has_value());
        EXPECT_FALSE(plan.backdrop.has_value());
    }
    // Halfway the in-out sine is exactly one half.
    const FramingPlan half = planFraming(FramedLayout::fill, baked, std::nullopt, zoomOut, 0.5, kFrame);
    EXPECT_NEAR(half.main.scale, 1.05 / 1.1, 1e-12);
}

TEST(SlideFramingTest, FillPanPutsThePhotoEdgesOnTheFrameEdges) {
    const Size baked{2400, 1600}; // overflows 240 in x and 260 in y
    struct Case {
        const char* name;
        double panX, panY;
        double left, bottom; // where the photo's left and bottom edges land
    };
    // Each offset is overflow times (pan - 1). A pan of 1.5 in x gives 240 * 0.5 = 120, so the
    // photo's left edge moves inside the frame and uncovers part of it.
    const Case cases[] = {
        {"centred", 0, 0, -240, -260},
        {"+1 in x: left edges flush", 1, 0, 0, -260},
        {"-1 in x: right edges flush", -1, 0, 1920 - 2400, -260},
        {"+1 in y: bottom edges flush", 0, 1, -240, 0},
        {"-1 in y: top edges flush", 0, -1, -240, 1080 - 1600},
        {"beyond 1 is not clamped", 1.5, 0, 120, -260},
    };
    for (const Case& c : cases) {
        // Both ends are the same, so the progress of 0.3 has no influence.
        const MotionEnds still{1, 1, c.panX, c.panY, c.panX, c.panY};
        const FramingPlan plan = planFraming(FramedLayout::fill, baked, std::nullopt, still, 0.3, kFrame);
        EXPECT_DOUBLE_EQ(plan.main.tx, c.left) << c.name;
        EXPECT_DOUBLE_EQ(plan.main.ty, c.bottom) << c.name;
    }
    // A photo that only just covers the frame cannot pan.
    const MotionEnds panned{1, 1, 1, -1, 1, -1};
    // With the photo the same size as the frame the overflow is 0, and a pan of any size
    // multiplies it to nothing.
    const FramingPlan exact = planFraming(FramedLayout::fill, kFrame, std::nullopt, panned, 0.5, kFrame);
    EXPECT_DOUBLE_EQ(exact.main.tx, 0);
    EXPECT_DOUBLE_EQ(exact.main.ty, 0);
}

TEST(SlideFramingTest, FitCentresThePhotoInItsBoxWithShadowAndZoomingBackdrop) {
    const Size baked{1353.6, 1015.2}; // a 4:3 photo in 94 % of the frame height
    const Size backdrop{2016, 1134};  // 1.05 times the frame
    const MotionEnds still{};
    const MotionEnds zoomOut{1.1, 1.0};

    const FramingPlan start = planFraming(FramedLayout::fit, baked, backdrop, still, 0.0, kFrame);
    EXPECT_DOUBLE_EQ(start.main.scale, 1.0);
    EXPECT_DOUBLE_EQ(start.main.tx, (1920 - 1353.6) / 2);
    EXPECT_DOUBLE_EQ(start.main.ty, (1080 - 1015.2) / 2);
    EXPECT_NEAR(start.mainHeight / 1080, 0.94, 1e-12);
    ASSERT_TRUE(start.shadow.has_value());
    EXPECT_DOUBLE_EQ(start.shadow->x, start.main.tx);
    // Subtracting lowers the shadow because y points up: the photo sits at 32.4 and its shadow
    // 8.64 pixels lower, at 23.76.
    EXPECT_DOUBLE_EQ(start.shadow->y, start.main.ty - 0.008 * 1080);
    EXPECT_DOUBLE_EQ(start.shadow->width, 1353.6);
    EXPECT_DOUBLE_EQ(start.shadow->height, 1015.2);
    EXPECT_DOUBLE_EQ(start.shadowSigma, 0.012 * 1080);

    struct Case {
        const char* name;
        MotionEnds motion;
        double progress;
        double backdropCover; // backdrop width on the frame / frame width
    };
    // The backdrop zooms by 4 % over the slide whatever the size of the photo's own zoom, and runs
    // backwards when the photo zooms out. At 1.04 it is 1996.8 pixels wide, less than the 2016
    // baked, so it is not enlarged.
    const Case cases[] = {
        {"still: exactly covers at the start", still, 0.0, 1.0},
        {"still counts as zooming in", still, 1.0, 1.04},
        {"zoom in halfway", MotionEnds{1.0, 1.1}, 0.5, 1.02},
        {"zoom out starts large", zoomOut, 0.0, 1.04},
        {"zoom out ends covering", zoomOut, 1.0, 1.0},
        {"zoom out after its end", zoomOut, 2.0, 1.0},
    };
    for (const Case& c : cases) {
        const FramingPlan plan =
            planFraming(FramedLayout::fit, baked, backdrop, c.motion, c.progress, kFrame);
        ASSERT_TRUE(plan.backdrop.has_value()) << c.name;
        const double width = backdrop.width * plan.backdrop->scale;
        const double height = backdrop.height * plan.backdrop->scale;
        EXPECT_NEAR(width / 1920, c.backdropCover, 1e-12) << c.name;
        // The offset turns negative as the backdrop outgrows the frame: -38.4 at a cover of 1.04.
        EXPECT_NEAR(plan.backdrop->tx, (1920 - width) / 2, 1e-9) << c.name; // centred
        EXPECT_NEAR(plan.backdrop->ty, (1080 - height) / 2, 1e-9) << c.name;
    }

    // The pan moves the fitted photo by 1.5 % of the frame per unit; no backdrop, none planned.
    const MotionEnds panned{1, 1, 1, -1, 1, -1};
    const FramingPlan moved = planFraming(FramedLayout::fit, baked, std::nullopt, panned, 0.4, kFrame);
    // One unit of pan moves the photo 28.8 pixels right, and -1 in y moves it 16.2 pixels down.
    // Unlike in the fill layout, the distance depends on the frame and not on overflow.
    EXPECT_DOUBLE_EQ(moved.main.tx, start.main.tx + 0.015 * 1920);
    EXPECT_DOUBLE_EQ(moved.main.ty, start.main.ty - 0.015 * 1080);
    EXPECT_FALSE(moved.backdrop.has_value());
}

} // namespace
} // namespace slideengine
