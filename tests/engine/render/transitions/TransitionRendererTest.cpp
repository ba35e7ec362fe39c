// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/transitions/TransitionRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/model/RenderSettings.h"
#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

namespace slideengine {
namespace {

constexpr double kPi = 3.14159265358979323846;

// An opaque picture with structure everywhere, different for each seed.
ImageF picture(int w, int h, int seed) {
    ImageF img(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            float* p = img.row(r) + 4 * x;
            p[0] = 0.1f + 0.8f * ((x * (3 + seed) + r * 7) % 29) / 28.0f;
            p[1] = 0.1f + 0.8f * ((x * 5 + r * (2 + seed)) % 31) / 30.0f;
            p[2] = 0.1f + 0.8f * (((x / 4) + (r / 4) + seed) % 2);
            p[3] = 1.0f;
        }
    return img;
}

ImageF solid(int w, int h, float r, float g, float b) {
    ImageF img(w, h);
    ThreadPool pool(1);
    fill(img, PixelF::opaque(r, g, b), pool);
    return img;
}

int variantCount(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::swipe:
        return 6;
    case TransitionKind::barsSwipe:
        return 4;
    case TransitionKind::copyMachine:
        return 2;
    case TransitionKind::mod:
        return 3;
    case TransitionKind::pageCurl:
        return 5;
    default:
        return 1;
    }
}

std::string name(TransitionKind kind, std::uint32_t variant) {
    return std::string(rawValue(kind)) + "/" + std::to_string(variant);
}

class EveryKind : public testing::TestWithParam<TransitionKind> {};

TEST_P(EveryKind, EndsAreExactAndFramesInBetweenAreOpaqueAndDeterministic) {
    const TransitionKind kind = GetParam();
    const int w = 64, h = 36;
    const ImageF a = picture(w, h, 1), b = picture(w, h, 2);
    ThreadPool pool(4), other(3);
    TransitionRenderer renderer(w, h);
    TransitionRenderer second(w, h);
    for (int v = 0; v < variantCount(kind) + 1; ++v) { // one past the table wraps around
        const auto variant = static_cast<std::uint32_t>(v);
        SCOPED_TRACE(name(kind, variant));
        ImageF out, again;
        for (double p : {0.0, -0.2}) {
            renderer.apply(kind, variant, a, b, p, out, pool);
            ASSERT_EQ(out.pixels, a.pixels) << "p " << p;
        }
        renderer.apply(kind, variant, a, b, 1.0, out, pool);
        ASSERT_EQ(out.pixels, b.pixels);
        renderer.apply(kind, variant, a, b, 1.3, again, pool);
        ASSERT_EQ(again.pixels, out.pixels);

        for (double p : {0.25, 0.5, 0.75}) {
            renderer.apply(kind, variant, a, b, p, out, pool);
            ASSERT_EQ(out.width, w);
            ASSERT_EQ(out.height, h);
            for (size_t i = 0; i < out.pixels.size(); i += 4) {
                ASSERT_EQ(out.pixels[i + 3], 1.0f) << "p " << p;
                for (int c = 0; c < 3; ++c)
                    ASSERT_TRUE(std::isfinite(out.pixels[i + c]) && out.pixels[i + c] >= 0.0f) << "p " << p;
            }
            // Same inputs, same pixels: on another renderer and another number of threads.
            second.apply(TransitionSpec{kind, 2.5, variant}, a, b, p, again, other);
            ASSERT_EQ(again.pixels, out.pixels) << "p " << p;
            // Something actually happens between the ends.
            ASSERT_NE(out.pixels, a.pixels) << "p " << p;
            ASSERT_NE(out.pixels, b.pixels) << "p " << p;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TransitionRendererTest, EveryKind, testing::ValuesIn(allTransitionKinds),
                         [](const testing::TestParamInfo<TransitionKind>& info) {
                             return std::string(rawValue(info.param));
                         });

TEST(TransitionRendererTest, ResultIsOverBlackAndCutToTheFrame) {
    ThreadPool pool(2);
    TransitionRenderer renderer(16, 8);
    // A half-transparent A shows over black; a larger B is cut at the origin
    // (its bottom-left part); NaN progress counts as the start.
    ImageF a(16, 8);
    fill(a, PixelF::fromStraight(1, 0.5f, 0, 0.5f), pool);
    ImageF big = picture(20, 10, 3);
    ImageF out;
    renderer.apply(TransitionKind::swipe, 0, a, big, std::nan(""), out, pool);
    for (size_t i = 0; i < out.pixels.size(); i += 4) {
        ASSERT_EQ(out.pixels[i], 0.5f);
        ASSERT_EQ(out.pixels[i + 1], 0.25f);
        ASSERT_EQ(out.pixels[i + 3], 1.0f);
    }
    renderer.apply(TransitionKind::dissolve, 0, a, big, 1.0, out, pool);
    ASSERT_EQ(out.width, 16);
    for (int r = 0; r < 8; ++r)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c)
                ASSERT_EQ(out.row(r)[4 * x + c], big.row(r + 2)[4 * x + c]) << x << "," << r;
}

TEST(TransitionRendererTest, FramingValues) {
    RenderSettings settings;
    settings.width = 1280;
    settings.height = 720;
    const TransitionRenderer small(settings);
    EXPECT_DOUBLE_EQ(small.unit(), 720.0 / 1080.0);
    EXPECT_EQ(small.frame().width, 1280);
    EXPECT_EQ(small.frame().height, 720);
    const TransitionRenderer full(1920, 1080), portrait(1080, 1920), uhd(3840, 2160);
    EXPECT_EQ(full.unit(), 1.0);
    EXPECT_EQ(portrait.unit(), 1.0);
    EXPECT_EQ(uhd.unit(), 2.0);
    // sigma of the blurred dissolve: none at the ends, 0.02 W at the middle.
    EXPECT_NEAR(full.blurDissolveSigma(0.5), 38.4, 1e-9);
    EXPECT_LE(full.blurDissolveSigma(0.0), 0.5);
    EXPECT_LE(full.blurDissolveSigma(1.0), 0.5);
    EXPECT_LE(full.blurDissolveSigma(1.3), 0.5);

    struct Case {
        double (*table)(std::uint32_t);
        std::vector<double> angles;
    };
    const Case cases[] = {
        {&TransitionRenderer::swipeAngle, {0, kPi / 2, kPi, -kPi / 2, kPi / 4, -3 * kPi / 4}},
        {&TransitionRenderer::barsAngle, {kPi, 0, kPi / 2, -kPi / 2}},
        {&TransitionRenderer::copyMachineAngle, {0, kPi}},
        {&TransitionRenderer::modAngle, {2.0, -2.0, 1.0}},
        {&TransitionRenderer::curlAngle, {0, kPi, 0.35, -0.35, 2.791592653589793}},
    };
    for (const Case& c : cases) {
        for (size_t v = 0; v < c.angles.size(); ++v)
            EXPECT_DOUBLE_EQ(c.table(static_cast<std::uint32_t>(v)), c.angles[v]) << v;
        // A variant picks table[v mod size]; 7 gives index 7 mod size, the largest variant wraps too.
        EXPECT_DOUBLE_EQ(c.table(7), c.angles[7 % c.angles.size()]);
        EXPECT_DOUBLE_EQ(c.table(0xFFFFFFFFu), c.angles[0xFFFFFFFFu % c.angles.size()]);
    }
    EXPECT_DOUBLE_EQ(TransitionRenderer::modAngle(7), -2.0);
    EXPECT_DOUBLE_EQ(TransitionRenderer::curlAngle(7), 0.35);

    // The shading: a faint white glow centred at (0.35 W, 0.65 H), fading out
    // linearly towards 0.9 of the long side.
    const ImageF& shade = full.shading();
    ASSERT_EQ(shade.width, 1920);
    const float* centre = shade.row(1080 - 1 - 702) + 4 * 672;
    EXPECT_NEAR(centre[3], 0.25f, 1e-3);
    EXPECT_NEAR(centre[0], 0.25f, 1e-3);
    const double corner = std::hypot(1919.5 - 672, 702 - 0.5);
    EXPECT_NEAR(shade.row(1079)[4 * 1919 + 3], 0.25 * (1 - corner / 1728), 1e-4);
    const TransitionRenderer square(1000, 1000); // there the glow ends inside the frame
    EXPECT_EQ(square.shading().row(999)[4 * 999 + 3], 0.0f);
}

TEST(TransitionRendererTest, FadeThroughBlackAndBlurDissolve) {
    const int w = 320, h = 180;
    ThreadPool pool(4);
    TransitionRenderer renderer(w, h);
    const ImageF a = picture(w, h, 1), b = picture(w, h, 4);
    ImageF out;
    renderer.apply(TransitionKind::fadeThroughBlack, 0, a, b, 0.5, out, pool);
    for (size_t i = 0; i < out.pixels.size(); i += 4)
        ASSERT_EQ(out.pixels[i] + out.pixels[i + 1] + out.pixels[i + 2], 0.0f);
    renderer.apply(TransitionKind::fadeThroughBlack, 0, a, b, 0.25, out, pool);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        ASSERT_FLOAT_EQ(out.pixels[i], i % 4 == 3 ? 1.0f : a.pixels[i] * 0.5f);
    renderer.apply(TransitionKind::fadeThroughBlack, 0, a, b, 0.75, out, pool);
    for (size_t i = 0; i < out.pixels.size(); ++i)
        ASSERT_FLOAT_EQ(out.pixels[i], i % 4 == 3 ? 1.0f : b.pixels[i] * 0.5f);

    // At p = 0.3 both pictures are blurred with sin(0.3 pi) 0.02 W (clamped
    // edges), then dissolved with the eased progress.
    const double sigma = std::sin(0.3 * kPi) * 0.02 * w;
    ASSERT_NEAR(renderer.blurDissolveSigma(0.3), sigma, 1e-12);
    renderer.apply(TransitionKind::blurDissolve, 0, a, b, 0.3, out, pool);
    ImageF blurA, blurB, expected;
    gaussianBlur(a, blurA, sigma, EdgeMode::clamp, pool);
    gaussianBlur(b, blurB, sigma, EdgeMode::clamp, pool);
    const float e = static_cast<float>(0.3 * 0.3 * (3 - 2 * 0.3));
    dissolve(blurA, blurB, e, expected, pool);
    for (size_t i = 0; i < out.pixels.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            ASSERT_NEAR(out.pixels[i + c], expected.pixels[i + c], 1e-4) << i / 4;
}

// Centroid (in y-up frame coordinates, relative to the centre) and share of the
// pixels showing B exactly or nearly, for solid A and B.
struct Share {
    double fraction = 0;
    double x = 0, y = 0;
};
Share shareOfB(const ImageF& out, PixelF bColour) {
    Share s;
    int n = 0;
    for (int r = 0; r < out.height; ++r)
        for (int x = 0; x < out.width; ++x) {
            const float* p = out.row(r) + 4 * x;
            if (std::fabs(p[0] - bColour.r) + std::fabs(p[1] - bColour.g) + std::fabs(p[2] - bColour.b) <
                0.05f) {
                ++n;
                s.x += x + 0.5 - out.width / 2.0;
                s.y += out.height - r - 0.5 - out.height / 2.0;
            }
        }
    s.fraction = double(n) / (out.width * out.height);
    if (n > 0) {
        s.x /= n;
        s.y /= n;
    }
    return s;
}

TEST(TransitionRendererTest, SweepsGrowTowardsTheirDirection) {
    const int w = 192, h = 108;
    ThreadPool pool(4);
    TransitionRenderer renderer(w, h);
    const PixelF aColour = PixelF::opaque(0.8f, 0.1f, 0.1f), bColour = PixelF::opaque(0.1f, 0.6f, 0.2f);
    const ImageF a = solid(w, h, aColour.r, aColour.g, aColour.b);
    const ImageF b = solid(w, h, bColour.r, bColour.g, bColour.b);
    struct Case {
        TransitionKind kind;
        std::uint32_t variant;
        double towards; // angle (y up) from the centre to where B shows at the middle of the transition
    };
    const double right = 0, up = kPi / 2, left = kPi, down = -kPi / 2;
    std::vector<Case> cases = {
        {TransitionKind::pushLeft, 0, right},  {TransitionKind::pushRight, 0, left},
        {TransitionKind::pushUp, 0, down},     {TransitionKind::pushDown, 0, up},
        {TransitionKind::slideLeft, 0, right}, {TransitionKind::slideRight, 0, left},
        {TransitionKind::slideUp, 0, down},    {TransitionKind::slideDown, 0, up},
    };
    // B is revealed behind a sweep moving at the angle.
    for (std::uint32_t v = 0; v < 6; ++v)
        cases.push_back({TransitionKind::swipe, v, TransitionRenderer::swipeAngle(v) + kPi});
    for (std::uint32_t v = 0; v < 4; ++v)
        cases.push_back({TransitionKind::barsSwipe, v, TransitionRenderer::barsAngle(v) + kPi});
    for (std::uint32_t v = 0; v < 2; ++v)
        cases.push_back({TransitionKind::copyMachine, v, TransitionRenderer::copyMachineAngle(v) + kPi});
    for (std::uint32_t v = 0; v < 5; ++v)
        cases.push_back({TransitionKind::pageCurl, v, TransitionRenderer::curlAngle(v) + kPi});
    // Growing from the centre: no direction.
    for (std::uint32_t v = 0; v < 3; ++v)
        cases.push_back({TransitionKind::mod, v, NAN});
    cases.push_back({TransitionKind::ripple, 0, NAN});

    ImageF out;
    for (const Case& c : cases) {
        SCOPED_TRACE(name(c.kind, c.variant));
        double previous = 0;
        for (double p = 0.1; p < 0.95; p += 0.1) {
            renderer.apply(c.kind, c.variant, a, b, p, out, pool);
            const Share s = shareOfB(out, bColour);
            EXPECT_GE(s.fraction, previous - 1e-9) << "p " << p;
            previous = s.fraction;
            if (std::fabs(p - 0.5) < 1e-9) {
                EXPECT_GT(s.fraction, 0.1);
                EXPECT_LT(s.fraction, 0.9);
                if (!std::isnan(c.towards)) {
                    const double along = s.x * std::cos(c.towards) + s.y * std::sin(c.towards);
                    EXPECT_GT(along, 0.1 * std::min(w, h)) << "B's centroid " << s.x << "," << s.y;
                }
            }
        }
        EXPECT_GT(previous, 0.5);
    }
}

TEST(TransitionRendererTest, PushesAndSlidesMoveWholeFrames) {
    // At p = 0.5 the easing gives exactly 0.5: half-frame moves on an even frame are exact copies.
    const int w = 64, h = 36;
    ThreadPool pool(2);
    TransitionRenderer renderer(w, h);
    const ImageF a = picture(w, h, 1), b = picture(w, h, 2);
    struct Case {
        TransitionKind kind;
        int ax, ay, bx, by; // shift of A and B in pixels, y up; darken: A's brightness
        float darken;
    };
    const Case cases[] = {
        {TransitionKind::pushLeft, -32, 0, 32, 0, 1.0f},  {TransitionKind::pushRight, 32, 0, -32, 0, 1.0f},
        {TransitionKind::pushUp, 0, 18, 0, -18, 1.0f},    {TransitionKind::pushDown, 0, -18, 0, 18, 1.0f},
        {TransitionKind::slideLeft, 0, 0, 32, 0, 0.825f}, {TransitionKind::slideRight, 0, 0, -32, 0, 0.825f},
        {TransitionKind::slideUp, 0, 0, 0, -18, 0.825f},  {TransitionKind::slideDown, 0, 0, 0, 18, 0.825f},
    };
    ImageF out;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(rawValue(c.kind)));
        renderer.apply(c.kind, 0, a, b, 0.5, out, pool);
        for (int r = 0; r < h; ++r)
            for (int x = 0; x < w; ++x) {
                // Which picture covers (x, r): B when its shifted frame contains the pixel.
                const int bxs = x - c.bx, brs = r + c.by;
                const int axs = x - c.ax, ars = r + c.ay;
                const float* expected = nullptr;
                float k = 1.0f;
                if (bxs >= 0 && bxs < w && brs >= 0 && brs < h) {
                    expected = b.row(brs) + 4 * bxs;
                } else {
                    ASSERT_TRUE(axs >= 0 && axs < w && ars >= 0 && ars < h);
                    expected = a.row(ars) + 4 * axs;
                    k = c.darken;
                }
                for (int ch = 0; ch < 3; ++ch)
                    ASSERT_FLOAT_EQ(out.row(r)[4 * x + ch], expected[ch] * k) << x << "," << r;
            }
    }
    // slideLeft at the end shows B alone.
    renderer.apply(TransitionKind::slideLeft, 0, a, b, 1.0, out, pool);
    EXPECT_EQ(out.pixels, b.pixels);
}

// Width in pixels of the swipe band and of the bars along one line through the
// frame centre, at the two sizes whose unit differs.
TEST(TransitionRendererTest, PixelSizesFollowTheFrameHeight) {
    ThreadPool pool(8);
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{1920, 1080}, {1280, 720}};
    std::vector<int> band, bars;
    for (const Size& s : sizes) {
        const ImageF a = solid(s.w, s.h, 0.8f, 0.1f, 0.1f), b = solid(s.w, s.h, 0.1f, 0.6f, 0.2f);
        TransitionRenderer renderer(s.w, s.h);
        ImageF out;
        renderer.apply(TransitionKind::swipe, 0, a, b, 0.5, out, pool);
        const float* row = out.row(s.h / 2);
        int n = 0;
        for (int x = 0; x < s.w; ++x)
            if (row[4 * x] != 0.8f && row[4 * x] != 0.1f) ++n;
        band.push_back(n);
        // Bars moving left (variant 0): count the changes between A and B down the left edge column.
        renderer.apply(TransitionKind::barsSwipe, 0, a, b, 0.5, out, pool);
        int runs = 0, longest = 0, current = 0;
        bool inA = out.row(0)[0] > 0.5f;
        for (int r = 0; r < s.h; ++r) {
            const bool isA = out.row(r)[4 * 10] > 0.5f;
            if (isA != inA) {
                ++runs;
                inA = isA;
                current = 0;
            }
            ++current;
            longest = std::max(longest, current);
        }
        EXPECT_GT(runs, 4);
        bars.push_back(longest);
    }
    EXPECT_NEAR(band[0], 300, 2);
    EXPECT_NEAR(band[1], 200, 2);
    // The longest run of equal bars is a multiple of one bar width; the ratio is 2/3.
    EXPECT_NEAR(double(bars[1]) / bars[0], 2.0 / 3.0, 0.05);
}

} // namespace
} // namespace slideengine
