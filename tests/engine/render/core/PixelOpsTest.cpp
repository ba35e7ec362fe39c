// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/PixelOps.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

namespace slideengine {
namespace {

// Checks the per-pixel image operations on small images whose results can be worked out by hand.
// Each test owns a thread pool, fills or draws into float images and reads single channels back
// from the flat array, four floats to a pixel with alpha last. Colours are stored premultiplied,
// so most expected values are products with alpha. Rows are stored from the top, while crop
// rectangles, gradient centres and shadow rectangles use y upwards from the bottom.
TEST(PixelOpsTest, PremultipliedArithmetic) {
    ThreadPool pool(2);
    ImageF bottom(3, 2), top(3, 2), out;
    fill(bottom, PixelF::opaque(0.2f, 0.4f, 0.8f), pool);
    fill(top, PixelF::fromStraight(1.0f, 0.0f, 0.0f, 0.25f), pool);
    // The result lands in the second argument: red becomes 0.25 + 0.2 * 0.75 = 0.4, and later
    // steps read that new value from bottom.
    compositeOver(top, bottom, pool);
    EXPECT_FLOAT_EQ(bottom.pixels[0], 0.25f + 0.2f * 0.75f);
    EXPECT_FLOAT_EQ(bottom.pixels[2], 0.8f * 0.75f);
    EXPECT_FLOAT_EQ(bottom.pixels[3], 1.0f);

    // The fraction is the weight of the second image: 0.75 * 0.25 + 0.25 * 0.4 = 0.2875.
    dissolve(top, bottom, 0.25f, out, pool);
    EXPECT_FLOAT_EQ(out.pixels[0], 0.75f * 0.25f + 0.25f * bottom.pixels[0]);

    scaleChannels(bottom, 0.5f, 1.0f, out, pool); // brightness
    EXPECT_FLOAT_EQ(out.pixels[2], bottom.pixels[2] * 0.5f);
    EXPECT_FLOAT_EQ(out.pixels[3], 1.0f);
    // Colour has to shrink along with alpha here, or the premultiplied pixel would turn brighter
    // than its alpha allows.
    scaleChannels(bottom, 1.0f, 0.5f, out, pool); // alpha on premultiplied values
    EXPECT_FLOAT_EQ(out.pixels[2], bottom.pixels[2] * 0.5f);
    EXPECT_FLOAT_EQ(out.pixels[3], 0.5f);

    // Only the diagonal is changed, and the untouched alpha stays 0.25, so a new matrix starts as
    // the identity.
    ColorMatrix m;
    m.r[0] = m.g[1] = m.b[2] = 0.8f;
    applyColorMatrix(top, m, out, pool); // works on straight colour
    EXPECT_FLOAT_EQ(out.pixels[0], 0.8f * 0.25f);
    EXPECT_FLOAT_EQ(out.pixels[3], 0.25f);
    ColorMatrix alphaOnly;
    alphaOnly.a[3] = 0.5f;
    alphaOnly.bias[0] = 0.1f;
    // The straight red 1 + 0.1 is not clamped, and it is multiplied by the new alpha 0.125 rather
    // than the old 0.25, which gives 0.1375.
    applyColorMatrix(top, alphaOnly, out, pool);
    EXPECT_FLOAT_EQ(out.pixels[3], 0.125f);
    EXPECT_FLOAT_EQ(out.pixels[0], 1.1f * 0.125f);

    flattenOverBlack(top, pool);
    EXPECT_FLOAT_EQ(top.pixels[0], 0.25f);
    EXPECT_FLOAT_EQ(top.pixels[3], 1.0f);
}

TEST(PixelOpsTest, CropUsesBottomLeftGeometryAndPads) {
    ThreadPool pool(2);
    ImageF src(4, 3);
    for (int r = 0; r < 3; ++r)
        for (int x = 0; x < 4; ++x) {
            // The red value names its source pixel, row in the tens and column in the units, so 21
            // means row 2, column 1.
            src.row(r)[4 * x] = float(10 * r + x);
            src.row(r)[4 * x + 3] = 1;
        }
    ImageF out;
    crop(src, 1, 0, 2, 1, out, pool); // the bottom row (row 2 from the top), columns 1-2
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 1);
    EXPECT_EQ(out.pixels[0], 21.0f);
    EXPECT_EQ(out.pixels[4], 22.0f);
    // The two output rows are y = 3, above the source, and y = 2, its top row; the columns are -1,
    // 0 and 1. Only the last two pixels of the lower row have a source.
    crop(src, -1, 2, 3, 2, out, pool); // reaches past the left and top edges
    EXPECT_EQ(out.row(0)[3], 0.0f);
    EXPECT_EQ(out.row(1)[3], 0.0f);
    EXPECT_EQ(out.row(1)[4], 0.0f);
    EXPECT_EQ(out.row(1)[8], 1.0f);
}

TEST(PixelOpsTest, RadialGradient) {
    ThreadPool pool(2);
    ImageF g(100, 50);
    // The centre lies on the middle of a pixel, so that pixel's distance is exactly 0 and no
    // interpolation error enters the first check.
    radialGradient(g, {20.5, 30.5}, 0, 40, {1, 1, 1, 0.25f}, {0, 0, 0, 0}, pool);
    // Centre pixel (20, y from bottom 30): colour 0.
    const float* c = g.row(50 - 1 - 30) + 4 * 20;
    EXPECT_FLOAT_EQ(c[3], 0.25f);
    EXPECT_FLOAT_EQ(c[0], 0.25f);
    // Half way (20 pixels right): straight colour 0.5, alpha 0.125.
    const float* h = g.row(50 - 1 - 30) + 4 * 40;
    EXPECT_NEAR(h[3], 0.125f, 1e-6);
    EXPECT_NEAR(h[0], 0.5f * 0.125f, 1e-6);
    // Beyond the outer radius: colour 1.
    EXPECT_EQ(g.row(0)[4 * 99 + 3], 0.0f);
}

TEST(PixelOpsTest, AnalyticShadowMatchesABlurredRectangle) {
    ThreadPool pool(4);
    struct Case {
        RectD rect;
        double sigma;
    };
    // Whole-pixel edges, fractional edges with a fractional sigma, and a rectangle hanging over
    // the left and bottom of the image.
    const Case cases[] = {
        {{40, 30, 100, 60}, 4.0}, {{50.3, 20.7, 80.4, 50.2}, 9.5}, {{-20, -10, 90, 70}, 6.0}};
    for (const Case& c : cases) {
        const int w = 220, h = 140;
        ImageF analytic(w, h);
        drawBlurredRectangle(analytic, c.rect, {0, 0, 0, 0.55f}, c.sigma, pool);
        // Brute force: the sharp, area-antialiased rectangle on a large transparent
        // canvas, blurred by convolution, cut back.
        const int pad = static_cast<int>(6 * c.sigma);
        ImageF sharp(w + 2 * pad, h + 2 * pad);
        drawBlurredRectangle(sharp, {c.rect.x + pad, c.rect.y + pad, c.rect.width, c.rect.height},
                             {0, 0, 0, 0.55f}, 0, pool);
        ImageF blurred, brute;
        gaussianBlur(sharp, blurred, c.sigma, EdgeMode::transparent, pool);
        crop(blurred, pad, pad, w, h, brute, pool);
        float worst = 0;
        // Alpha alone is compared, since a black shadow has zero in the colour channels.
        for (size_t i = 3; i < brute.pixels.size(); i += 4)
            worst = std::max(worst, std::fabs(brute.pixels[i] - analytic.pixels[i]));
        EXPECT_LT(worst, 4e-3f) << c.rect.x << " sigma " << c.sigma;
    }
}

TEST(PixelOpsTest, ShadowCompositesOverWhatIsThere) {
    ThreadPool pool(2);
    ImageF img(50, 50);
    fill(img, PixelF::opaque(1, 1, 1), pool);
    drawBlurredRectangle(img, {10, 10, 30, 30}, {0, 0, 0, 0.5f}, 0, pool);
    EXPECT_FLOAT_EQ(img.row(25)[4 * 25], 0.5f); // inside: white under half black
    EXPECT_FLOAT_EQ(img.row(25)[4 * 25 + 3], 1.0f);
    EXPECT_FLOAT_EQ(img.row(2)[4 * 2], 1.0f); // outside untouched
}

} // namespace
} // namespace slideengine
