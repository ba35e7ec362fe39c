// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/GaussianBlur.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

namespace slideengine {
namespace {

// Straightforward double-precision separable convolution with clamped edges
// and a kernel out to 4 sigma: the yardstick for the fast paths.
ImageF referenceBlur(const ImageF& src, double sigma) {
    // Sigma 2 gives a radius of 8 and 17 weights; the weight left out beyond 4 sigma is negligible
    // next to the tolerances used below.
    const int radius = static_cast<int>(std::ceil(4 * sigma));
    std::vector<double> k(2 * radius + 1);
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += k[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
    // The weights must add up to 1, or flat areas would change brightness.
    for (double& v : k)
        v /= sum;
    const int w = src.width, h = src.height;
    // The horizontal result is kept in double, so the only rounding to float happens once, at the
    // end of the vertical pass.
    std::vector<double> tmp(static_cast<size_t>(w) * h * 4);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                // Positions beyond the border read the border pixel: at x = 0 an offset of -3
                // reads column 0. This is what EdgeMode::clamp is compared with.
                for (int i = -radius; i <= radius; ++i)
                    acc += k[i + radius] * src.row(r)[4 * std::clamp(x + i, 0, w - 1) + c];
                tmp[(static_cast<size_t>(r) * w + x) * 4 + c] = acc;
            }
    ImageF out(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                double acc = 0;
                // The vertical pass has to read the finished horizontal pass, including rows below
                // the current one, so the two loops cannot be merged.
                for (int i = -radius; i <= radius; ++i)
                    acc += k[i + radius] *
                           tmp[(static_cast<size_t>(std::clamp(r + i, 0, h - 1)) * w + x) * 4 + c];
                out.row(r)[4 * x + c] = static_cast<float>(acc);
            }
    return out;
}

// Hard-edged shapes: the worst case for the reduced path.
ImageF shapes(int w, int h) {
    ImageF img(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            float* p = img.row(r) + 4 * x;
            // Each channel has its own pattern: red alternates every 23 columns, green is a disc
            // over a 0.1 background, and blue is a line three rows thick every 40 rows. In a 320 x
            // 180 image the disc has its centre at (160, 60) and a radius of 45.
            const bool bar = (x / 23) % 2 == 0;
            const bool disc = (x - w / 2) * (x - w / 2) + (r - h / 3) * (r - h / 3) < (h / 4) * (h / 4);
            p[0] = bar ? 1.0f : 0.0f;
            p[1] = disc ? 1.0f : 0.1f;
            p[2] = (r % 40 < 3) ? 1.0f : 0.0f;
            p[3] = 1.0f;
        }
    return img;
}

// Both images must have the same size, since b is indexed by the length of a.
float maxDifference(const ImageF& a, const ImageF& b) {
    float m = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        m = std::max(m, std::fabs(a.pixels[i] - b.pixels[i]));
    return m;
}

TEST(GaussianBlurTest, MatchesTheDirectConvolutionAtEverySize) {
    ThreadPool pool(8);
    const ImageF src = shapes(320, 180);
    struct Case {
        double sigma;
        float tolerance; // of full scale
    };
    // Small sigmas run the direct kernel (3-sigma radius); from 5 on the reduced path.
    const Case cases[] = {{0.6, 3e-3f},  {2.0, 3e-3f},  {4.9, 3e-3f},  {5.0, 6e-3f},  {8.0, 6e-3f},
                          {11.9, 6e-3f}, {12.6, 6e-3f}, {16.0, 6e-3f}, {23.0, 6e-3f}, {38.4, 6e-3f}};
    // One scratch serves all sigmas in turn, so buffers left by one size must not leak into the
    // next.
    BlurScratch scratch;
    for (const Case& c : cases) {
        ImageF fast;
        gaussianBlur(src, fast, c.sigma, EdgeMode::clamp, pool, scratch);
        // Checked first and fatally, because maxDifference relies on equal sizes.
        ASSERT_EQ(fast.width, src.width);
        ASSERT_EQ(fast.height, src.height);
        EXPECT_LT(maxDifference(fast, referenceBlur(src, c.sigma)), c.tolerance) << "sigma " << c.sigma;
    }
}

TEST(GaussianBlurTest, KeepsConstantsAndMass) {
    ThreadPool pool(4);
    for (double sigma : {1.5, 8.0, 38.4}) {
        ImageF flat(200, 120);
        fill(flat, PixelF::fromStraight(0.2f, 0.5f, 0.7f, 0.9f), pool);
        ImageF out;
        gaussianBlur(flat, out, sigma, EdgeMode::clamp, pool);
        // All pixels of the flat image are equal, so its first four values serve as the
        // expectation for every pixel.
        for (size_t i = 0; i < out.pixels.size(); ++i)
            ASSERT_NEAR(out.pixels[i], flat.pixels[i % 4], 1e-5) << sigma;

        // An impulse far from the edges with transparent surroundings: the mass is
        // kept and the spread has the requested sigma.
        const int size = static_cast<int>(12 * sigma) + 16;
        ImageF impulse(size, size);
        float* centre = impulse.row(size / 2) + 4 * (size / 2);
        centre[0] = centre[3] = 1.0f;
        gaussianBlur(impulse, out, sigma, EdgeMode::transparent, pool);
        double mass = 0, variance = 0;
        for (int r = 0; r < size; ++r)
            for (int x = 0; x < size; ++x) {
                const double a = out.row(r)[4 * x + 3];
                mass += a;
                // Horizontal variance about the impulse; its root, once divided by the mass, is
                // the sigma really applied.
                variance += a * (x - size / 2) * (x - size / 2);
            }
        EXPECT_NEAR(mass, 1.0, 2e-3) << sigma;
        // The relative part allows for a kernel cut off at 3 sigma, which spreads slightly less
        // than the full curve, by about 1.3 %.
        EXPECT_NEAR(std::sqrt(variance / mass), sigma, 0.03 * sigma + 0.05) << sigma;
    }
}

// Blurring is linear, so blurring the mix must equal mixing the two blurs; the fused call is held
// to that within 1e-5. Sigma 0 has to reduce to a plain dissolve, while 3 and 20 take the direct
// and the reduced path.
TEST(GaussianBlurTest, BlurredDissolveEqualsDissolvedBlurs) {
    ThreadPool pool(4);
    const ImageF a = shapes(160, 90);
    // The second picture is the first enlarged 1.7 times about its centre, so the two differ
    // nearly everywhere and a wrong mix amount cannot go unnoticed.
    ImageF b(160, 90);
    drawTransformed(a, AffineTransform::scaleAbout({80, 45}, 1.7), b, pool,
                    {EdgeMode::clamp, BlendMode::replace});
    for (double sigma : {0.0, 3.0, 20.0}) {
        BlurScratch scratch;
        ImageF fused, blurA, blurB, mixed;
        gaussianBlurDissolve(a, b, 0.3f, fused, sigma, EdgeMode::clamp, pool, scratch);
        gaussianBlur(a, blurA, sigma, EdgeMode::clamp, pool);
        gaussianBlur(b, blurB, sigma, EdgeMode::clamp, pool);
        dissolve(blurA, blurB, 0.3f, mixed, pool);
        EXPECT_LT(maxDifference(fused, mixed), 1e-5f) << sigma;
    }
}

} // namespace
} // namespace slideengine
