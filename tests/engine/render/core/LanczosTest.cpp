// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/Lanczos.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

// Checks the Lanczos resampler: the output size it derives from a scale, and the pixels it
// produces in float and 8-bit images when reducing, keeping and enlarging. Inputs are flat areas,
// a checkerboard and a ramp, whose correct results are known without a second resampler.
// Destinations start empty and are sized by the call.
TEST(LanczosTest, OutputSize) {
    struct Case {
        int w, h;
        double scale;
        int ow, oh;
    };
    // Halves go up: 101 x 51 by 0.5 is 50.5 x 25.5 and gives 51 x 26. A side never drops below 1,
    // and 1920.0 / 3000 must give exactly 1920 although the fraction has no exact binary form.
    const Case cases[] = {
        {100, 50, 0.5, 50, 25}, {101, 51, 0.5, 51, 26}, {3000, 2000, 1920.0 / 3000, 1920, 1280},
        {10, 10, 1.15, 12, 12}, {1, 1, 0.01, 1, 1},
    };
    for (const Case& c : cases) {
        const PixelSize s = lanczosOutputSize(c.w, c.h, c.scale);
        EXPECT_EQ(s.width, c.ow) << c.w << "x" << c.h << " by " << c.scale;
        EXPECT_EQ(s.height, c.oh) << c.w << "x" << c.h << " by " << c.scale;
    }
}

TEST(LanczosTest, ConstantStaysConstant) {
    ThreadPool pool(4);
    for (double scale : {0.23, 0.5, 0.61, 1.0, 1.15, 2.7}) {
        ImageF src(53, 41);
        fill(src, PixelF::fromStraight(0.3f, 0.6f, 0.9f, 0.8f), pool);
        ImageF dst;
        lanczosScale(src, scale, dst, pool);
        // Holds only if the weights add up to 1 for every output pixel, including those at the
        // borders where part of the kernel falls outside.
        for (size_t i = 0; i < dst.pixels.size(); ++i)
            ASSERT_NEAR(dst.pixels[i], src.pixels[i % 4], 1e-5) << scale;

        Image8 src8(53, 41);
        for (size_t i = 0; i < src8.pixels.size(); i += 4) {
            src8.pixels[i] = 17;
            src8.pixels[i + 1] = 128;
            src8.pixels[i + 2] = 250;
            src8.pixels[i + 3] = 255;
        }
        Image8 dst8;
        lanczosScale(src8, scale, dst8, pool);
        // The 8-bit version must be exact: an error of one level in a flat area counts as a
        // failure.
        for (size_t i = 0; i < dst8.pixels.size(); ++i)
            ASSERT_EQ(dst8.pixels[i], src8.pixels[i % 4]) << scale;
    }
}

TEST(LanczosTest, ReducingAFineGridGivesItsMeanAndUpscalingInterpolates) {
    ThreadPool pool(3);
    // A one-pixel checkerboard reduced by 4: the kernel spans many cycles, so
    // only the mean survives.
    ImageF grid(64, 64);
    for (int r = 0; r < 64; ++r)
        for (int x = 0; x < 64; ++x) {
            const float v = ((x + r) % 2) ? 1.0f : 0.0f;
            float* p = grid.row(r) + 4 * x;
            p[0] = p[1] = p[2] = v;
            p[3] = 1;
        }
    ImageF small;
    lanczosScale(grid, 0.25, small, pool);
    for (size_t i = 0; i < small.pixels.size(); i += 4)
        ASSERT_NEAR(small.pixels[i], 0.5f, 0.02f);
    // A linear ramp enlarged stays a ramp away from the edges (Lanczos reproduces lines).
    ImageF ramp(32, 4);
    for (int r = 0; r < 4; ++r)
        for (int x = 0; x < 32; ++x) {
            float* p = ramp.row(r) + 4 * x;
            p[0] = p[1] = p[2] = x / 31.0f;
            p[3] = 1;
        }
    ImageF big;
    lanczosScale(ramp, 2.0, big, pool);
    ASSERT_EQ(big.width, 64);
    // Stays at source positions 3.75 to 27.25, clear of both ends of the 32-pixel ramp, where the
    // line stops and the result bends.
    for (int x = 8; x < 56; ++x) {
        // Maps pixel centres, not corners: output pixel 8 has its centre at 8.5, which is 4.25 in
        // the source, or index 3.75. Leaving out the half pixels would shift the ramp by a quarter
        // of a source pixel, about 0.008, well over the tolerance.
        const double sourceX = (x + 0.5) / 2.0 - 0.5;
        EXPECT_NEAR(big.row(2)[4 * x], sourceX / 31.0, 2e-3) << x;
    }
}

} // namespace
} // namespace slideengine
