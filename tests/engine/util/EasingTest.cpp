// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace slideengine;

namespace {

// Checks the easing curves and lerp at points worked out beforehand, then at odd inputs such as
// NaN and values outside 0 to 1. A final sweep over the unit interval checks the shape of three
// curves.
TEST(Easing, CurvesAtTheirKnownPoints) {
    struct Case { double (*curve)(double); const char* name; double x; double expected; };
    // Exact comparison works because the fractions fit a double: smooth at 0.25 is 3x² − 2x³ =
    // 0.1875 − 0.03125 = 0.15625.
    const Case cases[] = {
        {Easing::clamp01, "clamp01", -2, 0},       {Easing::clamp01, "clamp01", 0.3, 0.3},
        {Easing::clamp01, "clamp01", 1.5, 1},      {Easing::smooth, "smooth", -3, 0},
        {Easing::smooth, "smooth", 0.25, 0.15625}, {Easing::smooth, "smooth", 0.5, 0.5},
        {Easing::smooth, "smooth", 7, 1},          {Easing::inOutSine, "inOutSine", 2, 1},
        {Easing::inOutSine, "inOutSine", 1, 1},    {Easing::inOutCubic, "inOutCubic", 0.25, 0.0625},
        {Easing::inOutCubic, "inOutCubic", 0.5, 0.5}, {Easing::inOutCubic, "inOutCubic", 0.75, 0.9375},
        {Easing::inOutCubic, "inOutCubic", 1, 1},  {Easing::inOutCubic, "inOutCubic", 3, 1},
        {Easing::inOutCubic, "inOutCubic", -1, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.curve(c.x), c.expected) << c.name << "(" << c.x << ")";
    EXPECT_NEAR(Easing::inOutSine(0.5), 0.5, std::numeric_limits<double>::epsilon() / 2);
}

TEST(Easing, EdgeValues) {
    EXPECT_TRUE(std::isnan(Easing::clamp01(std::nan(""))));
    // Negative zero compares equal to zero, so only the sign bit can tell them apart.
    EXPECT_TRUE(std::signbit(Easing::inOutSine(0)));
    EXPECT_TRUE(std::signbit(Easing::inOutSine(-5)));
    // lerp does not clamp: 2 + (4 − 2) × 1.5 = 5.
    EXPECT_EQ(lerp(2, 4, 1.5), 5);
    EXPECT_EQ(lerp(2, 4, -0.5), 1);
    // Monotone and within [0, 1] across the unit interval.
    for (auto curve : {Easing::smooth, Easing::inOutSine, Easing::inOutCubic}) {
        double previous = 0;
        for (int i = 0; i <= 1000; ++i) {
            // Dividing afresh each time makes the last input exactly 1; adding up steps of 0.001
            // would drift.
            double v = curve(i / 1000.0);
            // The small allowance lets rounding dip by a hair between neighbouring points.
            ASSERT_GE(v, previous - 1e-15);
            ASSERT_LE(v, 1.0);
            previous = v;
        }
    }
}

} // namespace
