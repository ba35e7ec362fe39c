// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowPreview.h"

#include <gtest/gtest.h>

using slideengine::ScaledSize;
using slideengine::SlideshowPreview;

TEST(SlideshowPreview, ScaledFitsTheLongSideAndKeepsSidesEvenAndAtLeastTwo) {
    struct Case { int width, height, maxDimension; ScaledSize expected; };
    const Case cases[] = {
        {1920, 1080, 960, {960, 540}},
        {1080, 1920, 960, {540, 960}},
        {1080, 1350, 960, {768, 960}},
        {1280, 720, 1280, {1280, 720}}, // fits already
        {1001, 500, 2000, {1001, 500}}, // fits already: the odd width is kept
        {1000, 999, 500, {500, 498}},   // 499.5 truncated, then made even
        {4000, 2, 960, {960, 2}},       // would have been 0 high
        {3, 5000, 960, {2, 960}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlideshowPreview::scaled(c.width, c.height, c.maxDimension), c.expected)
            << c.width << "x" << c.height << " at " << c.maxDimension;
    }
}
