// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/WholeVideoFade.h"

#include <gtest/gtest.h>

#include <string>

namespace slideengine {
namespace {

TEST(WholeVideoFadeTest, FadesInAndOutWithSmoothstepCappedAtAQuarter) {
    struct Case {
        double t;
        double total;
        double fadeIn;
        double fadeOut;
        double factor;
    };
    const double end = 20.0 - 1.0 / 30.0; // the fade out reaches black one frame before the end
    const Case cases[] = {
        {0.0, 20, 1, 2, 0.0},
        {0.25, 20, 1, 2, 0.15625},
        {0.5, 20, 1, 2, 0.5},
        {1.0, 20, 1, 2, 1.0},
        {10.0, 20, 1, 2, 1.0},
        {end - 2.0, 20, 1, 2, 1.0},
        {end - 1.0, 20, 1, 2, 0.5},
        {end, 20, 1, 2, 0.0},
        {20.0, 20, 1, 2, 0.0}, // past the end stays black
        {-1.0, 20, 1, 2, 0.0}, // before the start is black
        // T = 2: a quarter is 0.5 s, so a 1 s fade in is shortened to 0.5 s.
        {0.25, 2, 1, 0, 0.5},
        {0.5, 2, 1, 0, 1.0},
        // No fades: untouched everywhere.
        {0.0, 20, 0, 0, 1.0},
        {20.0, 20, 0, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("t " + std::to_string(c.t) + " T " + std::to_string(c.total));
        EXPECT_NEAR(wholeVideoFadeFactor(c.t, c.total, c.fadeIn, c.fadeOut, 30), c.factor, 1e-9);
    }
    // A frame rate of 0 counts as 1 frame per second instead of dividing by zero.
    EXPECT_NEAR(wholeVideoFadeFactor(19.0, 20, 0, 2, 0), 0.0, 1e-12);
}

} // namespace
} // namespace slideengine
