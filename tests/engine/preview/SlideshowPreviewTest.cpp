// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowPreview.h"

#include <gtest/gtest.h>

using slideengine::RenderSettings;
using slideengine::SlideshowPreview;

TEST(SlideshowPreview, ScaledFitsTheLongSideAndKeepsSidesEvenAndAtLeastTwo) {
    struct Case { std::int64_t width, height; int maxDimension; std::int64_t expectedWidth, expectedHeight; };
    const Case cases[] = {
        {1920, 1080, 960, 960, 540},
        {1080, 1920, 960, 540, 960},
        {1080, 1350, 960, 768, 960},
        {1280, 720, 1280, 1280, 720}, // fits already
        {1001, 500, 2000, 1001, 500}, // fits already: the odd width is kept
        {1000, 999, 500, 500, 498},   // 499.5 truncated, then made even
        {4000, 2, 960, 960, 2},       // would have been 0 high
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
        RenderSettings rest = out;
        rest.width = settings.width;
        rest.height = settings.height;
        EXPECT_EQ(rest, settings) << "every other field is copied";
    }
}
