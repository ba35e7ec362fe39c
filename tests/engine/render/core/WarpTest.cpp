// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/Warp.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

// Draws images through affine transforms and compares the result with values found independently:
// exact copies, centroids, hand-computed bilinear weights and a second source format. This helper
// supplies a source whose neighbouring pixels differ, and moments() reduces a drawing to its alpha
// mass and centre. Transforms work with y upwards while rows are stored from the top, so a
// positive vertical move lowers the row number.
ImageF pattern(int w, int h) {
    ImageF img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = img.row(y) + 4 * x;
            // Alpha runs from 0.5 to 1 and scales each colour below it, which keeps the pixels
            // validly premultiplied. Pixel (1, 0) gets 0.5 + 0.5 * 2 / 4 = 0.75.
            const float a = 0.5f + 0.5f * ((x * 7 + y * 3) % 5) / 4.0f;
            p[0] = a * ((x * 13 + y * 5) % 17) / 16.0f;
            p[1] = a * ((x * 3 + y * 11) % 7) / 6.0f;
            p[2] = a * ((x + y) % 2);
            p[3] = a;
        }
    return img;
}

struct Moments {
    double mass = 0, cx = 0, cy = 0; // alpha mass and its centroid in engine geometry
};
// Weights each pixel's centre by its alpha. The image must contain some alpha, because the
// centroid is divided by the total mass.
Moments moments(const ImageF& img) {
    Moments m;
    for (int r = 0; r < img.height; ++r)
        for (int x = 0; x < img.width; ++x) {
            const double a = img.row(r)[4 * x + 3];
            m.mass += a;
            m.cx += a * (x + 0.5);
            // Flips the row to y upwards: row 0 of a 30-row image has its centre at 29.5.
            m.cy += a * (img.height - r - 0.5);
        }
    m.cx /= m.mass;
    m.cy /= m.mass;
    return m;
}

TEST(WarpTest, WholePixelMovesCopyExactly) {
    ThreadPool pool(4);
    const ImageF src = pattern(37, 23);
    struct Case {
        double dx, dy;
        int shiftX, shiftRowsDown; // expected displacement in columns and top-first rows
    };
    // y is up: a positive dy moves the picture towards the top rows.
    const Case cases[] = {{0, 0, 0, 0},  {3, 0, 3, 0},  {-2, 0, -2, 0},
                          {0, 4, 0, -4}, {0, -1, 0, 1}, {5, -6, 5, 6}};
    for (const Case& c : cases) {
        // The destination starts transparent, so compositing over it must give the same pixels as
        // replacing it.
        for (BlendMode blend : {BlendMode::replace, BlendMode::over}) {
            ImageF dst(src.width, src.height);
            drawTransformed(src, AffineTransform::translation(c.dx, c.dy), dst, pool,
                            {EdgeMode::transparent, blend});
            for (int r = 0; r < dst.height; ++r)
                for (int x = 0; x < dst.width; ++x) {
                    // Goes back from a destination pixel to its source. With dy = 4 the row shift
                    // is -4, so row 0 shows source row 4 and the bottom four rows have no source
                    // and stay transparent.
                    const int sx = x - c.shiftX, sr = r - c.shiftRowsDown;
                    for (int ch = 0; ch < 4; ++ch) {
                        const float expected = (sx >= 0 && sx < src.width && sr >= 0 && sr < src.height)
                                                   ? src.row(sr)[4 * sx + ch]
                                                   : 0.0f;
                        // The comparison is exact: a whole-pixel move has to pass values through
                        // unchanged, with no rounding from interpolation.
                        ASSERT_EQ(dst.row(r)[4 * x + ch], expected)
                            << c.dx << "," << c.dy << " at " << x << "," << r;
                    }
                }
        }
    }
}

TEST(WarpTest, SubPixelTranslationMovesMassSmoothly) {
    ThreadPool pool(3);
    // An opaque block well inside the frame: its mass is kept and its centroid
    // follows the translation to within float precision at every step.
    ImageF src(8, 6);
    fill(src, PixelF::opaque(1, 1, 1), pool);
    // The reference is itself a drawing at a whole-pixel offset, with mass 48 and centroid (14,
    // 13), so only the added fraction is measured below.
    const Moments base = [&] {
        ImageF dst(40, 30);
        drawTransformed(src, AffineTransform::translation(10, 10), dst, pool);
        return moments(dst);
    }();
    for (double t : {0.1, 0.25, 0.5, 0.73, 1.0, 2.4}) {
        ImageF dst(40, 30);
        // The two axes move by different amounts and in opposite directions. For t = 0.5 the
        // centroid should be at (14.5, 12.7).
        drawTransformed(src, AffineTransform::translation(10 + t, 10 - 0.6 * t), dst, pool);
        const Moments m = moments(dst);
        EXPECT_NEAR(m.mass, base.mass, 1e-3) << t;
        EXPECT_NEAR(m.cx - base.cx, t, 1e-4) << t;
        EXPECT_NEAR(m.cy - base.cy, -0.6 * t, 1e-4) << t;
    }
}

TEST(WarpTest, ScaleAboutCentreAndClampedEdges) {
    ThreadPool pool(2);
    const ImageF src = pattern(20, 20);
    // Halving about the centre leaves a transparent border; clamping fills it
    // with the edge pixels.
    ImageF dst(20, 20);
    // The half-size picture covers 5 to 15 on both axes. The corner pixel's centre 0.5 maps back
    // to (0.5 - 10) * 2 + 10 = -9, well outside the source.
    drawTransformed(src, AffineTransform::scaleAbout({10, 10}, 0.5), dst, pool,
                    {EdgeMode::transparent, BlendMode::replace});
    EXPECT_EQ(dst.row(0)[3], 0.0f);
    EXPECT_EQ(dst.row(19)[4 * 19 + 3], 0.0f);
    // The pattern's alpha is at least 0.5, so any blend of its pixels passes this limit.
    EXPECT_GT(dst.row(10)[4 * 10 + 3], 0.4f);
    drawTransformed(src, AffineTransform::scaleAbout({10, 10}, 0.5), dst, pool,
                    {EdgeMode::clamp, BlendMode::replace});
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_FLOAT_EQ(dst.row(0)[ch], src.row(0)[ch]);
        EXPECT_FLOAT_EQ(dst.row(19)[4 * 19 + ch], src.row(19)[4 * 19 + ch]);
    }
    // Enlarging by 2: destination pixel (10, row 10), centre (10.5, 9.5) in engine
    // geometry, samples the source at (10.25, 9.75): columns 9-10 and rows 9-10, weights 0.75.
    drawTransformed(src, AffineTransform::scaleAbout({10, 10}, 2.0), dst, pool,
                    {EdgeMode::clamp, BlendMode::replace});
    for (int ch = 0; ch < 4; ++ch) {
        auto at = [&](int x, int r) { return double(src.row(r)[4 * x + ch]); };
        // The same weights serve both axes, because 9.75 from the bottom is 10.25 from the top of
        // a 20-row image, half a pixel past the centre of row 9 plus a quarter.
        const double top = at(9, 9) * 0.25 + at(10, 9) * 0.75;
        const double bottom = at(9, 10) * 0.25 + at(10, 10) * 0.75;
        EXPECT_NEAR(dst.row(10)[4 * 10 + ch], top * 0.25 + bottom * 0.75, 1e-6);
    }
}

TEST(WarpTest, OverCompositesAndOpacityScales) {
    ThreadPool pool(2);
    ImageF dst(4, 4);
    fill(dst, PixelF::opaque(0.2f, 0.4f, 0.6f), pool);
    ImageF src(4, 4);
    fill(src, PixelF::fromStraight(1, 0, 0, 0.5f), pool);
    // An empty transform is the identity. Opacity multiplies all four premultiplied channels, so
    // the source red falls from 0.5 to 0.25 as well.
    drawTransformed(src, {}, dst, pool, {EdgeMode::transparent, BlendMode::over, 0.5f});
    // Source alpha 0.25 after opacity: out = s + d (1 - 0.25).
    EXPECT_FLOAT_EQ(dst.pixels[0], 0.25f + 0.2f * 0.75f);
    EXPECT_FLOAT_EQ(dst.pixels[1], 0.4f * 0.75f);
    EXPECT_FLOAT_EQ(dst.pixels[3], 1.0f);
}

TEST(WarpTest, ByteSourceMatchesItsLinearForm) {
    ThreadPool pool(4);
    Image8 src(31, 17);
    // The second term shifts the sequence from pixel to pixel, and alpha varies along with the
    // colours, so decoding and premultiplying are both put to the test.
    for (size_t i = 0; i < src.pixels.size(); ++i)
        src.pixels[i] = static_cast<std::uint8_t>((i * 37 + i / 4 * 11) % 256);
    ImageF linear;
    toLinear(src, linear, pool);
    // Rotated and sheared; scaled down and up without rotation (the framing's
    // case, which reuses decoded texels between neighbours); clamped edges.
    const struct {
        AffineTransform t;
        EdgeMode edge;
    } cases[] = {
        {{0.83, 0.12, -0.1, 0.91, 3.3, -1.7}, EdgeMode::transparent},
        {{0.87, 0, 0, 0.87, 2.25, -0.6}, EdgeMode::transparent},
        {{1.13, 0, 0, 1.13, -1.4, 0.3}, EdgeMode::transparent},
        {{0.6, 0, 0, 0.93, 5.1, 4.9}, EdgeMode::clamp},
    };
    for (const auto& c : cases) {
        // The destination is larger than the 31 x 17 source, so the comparison also runs across
        // the source's borders.
        ImageF a(40, 30), b(40, 30);
        // The byte image is decoded while it is sampled and the other was decoded beforehand; both
        // have to interpolate the same linear premultiplied values.
        drawTransformed(src, c.t, a, pool, {c.edge, BlendMode::replace});
        drawTransformed(linear, c.t, b, pool, {c.edge, BlendMode::replace});
        for (size_t i = 0; i < a.pixels.size(); ++i)
            ASSERT_NEAR(a.pixels[i], b.pixels[i], 1e-6) << c.t.a << " at " << i;
    }
}

TEST(WarpTest, SingularTransformDrawsNothing) {
    ThreadPool pool(1);
    const ImageF src = pattern(5, 5);
    ImageF dst(5, 5);
    fill(dst, PixelF::opaque(1, 1, 1), pool);
    // A zero horizontal scale has no inverse, so no destination pixel can be mapped back. The
    // default options leave the picture as it was.
    drawTransformed(src, AffineTransform::scale(0, 1), dst, pool);
    EXPECT_EQ(dst.pixels[0], 1.0f);
    // Replacing still counts as writing the whole destination, so the same transform now clears it
    // to transparent.
    drawTransformed(src, AffineTransform::scale(0, 1), dst, pool,
                    {EdgeMode::transparent, BlendMode::replace});
    EXPECT_EQ(dst.pixels[0], 0.0f);
}

} // namespace
} // namespace slideengine
