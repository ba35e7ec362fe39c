// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace slideengine {
namespace {

// Converts linear float RGB images to limited-range BT.709 4:2:0 planes and checks the bytes. Each
// flat patch goes two ways: through convert() into a Planes buffer, and through reference(), whose
// unrounded doubles are the values the bytes must lie next to. The ramp test needs no reference,
// because it looks at how neighbouring luma codes relate, which flat patches cannot show.
struct Planes {
    int w, h;
    std::vector<std::uint8_t> y, cb, cr;
    // Chroma is halved in both directions: an 8 x 4 image gets 32 luma samples and 4 * 2 = 8
    // samples in each chroma plane.
    Planes(int w_, int h_) : w(w_), h(h_), y(w_ * h_), cb(w_ / 2 * (h_ / 2)), cr(w_ / 2 * (h_ / 2)) {}
    // The view holds raw pointers into the three vectors, so it must not outlive this object or a
    // resize of them. Luma rows are w bytes apart, chroma rows w / 2.
    YCbCrPlanes view() { return {y.data(), w, cb.data(), w / 2, cr.data(), w / 2}; }
};

void convert(const ImageF& img, Planes& p, unsigned threads) {
    ThreadPool pool(threads);
    toYCbCr420Bt709(img, p.view(), pool);
}

// The reference formulas in double precision, written out independently: the
// sRGB curve, then the BT.709 matrix.
double encode(double l) {
    return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

struct Expected {
    double y, cb, cr;
};

Expected reference(double r, double g, double b) {
    const double R = encode(r), G = encode(g), B = encode(b);
    const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    // White has Y = 1 and no colour difference, giving 235, 128, 128. Pure blue has B - Y =
    // 0.9278, which divided by 1.8556 is 0.5, so Cb reaches its upper end at 128 + 112 = 240.
    return {16 + 219 * Y, 128 + 224 * (B - Y) / 1.8556, 128 + 224 * (R - Y) / 1.5748};
}

struct PatchCase {
    const char* name;
    float r, g, b;
};

class Bt709OutputPatches : public ::testing::TestWithParam<PatchCase> {};

TEST_P(Bt709OutputPatches, FlatPatchGivesTheLimitedRangeCodes) {
    const PatchCase c = GetParam();
    ImageF img(8, 4);
    for (int i = 0; i < 8 * 4; ++i) {
        img.pixels[i * 4 + 0] = c.r;
        img.pixels[i * 4 + 1] = c.g;
        img.pixels[i * 4 + 2] = c.b;
        img.pixels[i * 4 + 3] = 1;
    }
    Planes p(8, 4);
    convert(img, p, 2);
    // The reference does not clamp, so out-of-range input is limited here: (2.5, -0.5, 1) is
    // expected to come out like (1, 0, 1).
    const Expected e = reference(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f));
    // Rounding to the nearest code costs up to 0.5; the extra 0.01 leaves room for float
    // arithmetic.
    for (auto v : p.y) EXPECT_NEAR(v, e.y, 0.51);
    for (auto v : p.cb) EXPECT_NEAR(v, e.cb, 0.51);
    for (auto v : p.cr) EXPECT_NEAR(v, e.cr, 0.51);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bt709OutputPatches,
                         ::testing::Values(PatchCase{"black", 0, 0, 0}, PatchCase{"white", 1, 1, 1},
                                           PatchCase{"red", 1, 0, 0}, PatchCase{"green", 0, 1, 0},
                                           PatchCase{"blue", 0, 0, 1},
                                           PatchCase{"midGrey", 0.18f, 0.18f, 0.18f},
                                           PatchCase{"nearBlack", 0.002f, 0.0005f, 0.004f},
                                           PatchCase{"overRangeClamps", 2.5f, -0.5f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slow ramp over the whole luma range must step one code at a time: no
// skipped codes (banding) and never backwards.
TEST(Bt709Output, SmoothRampHasNoBandingOrReversals) {
    // 4096 columns over 219 luma steps leave about 19 columns per code, so the input itself never
    // jumps by a whole code.
    const int w = 4096, h = 2;
    ImageF img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Linear values whose encoded value rises evenly from 0 to 1.
            const double v = double(x) / (w - 1);
            const double lin = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
            float* p = img.row(y) + x * 4;
            p[0] = p[1] = p[2] = static_cast<float>(lin);
            p[3] = 1;
        }
    Planes p(w, h);
    convert(img, p, 0);
    EXPECT_EQ(p.y.front(), 16);
    EXPECT_EQ(p.y[w - 1], 235);
    for (int x = 1; x < w; ++x) {
        // ASSERT stops at the first bad column instead of reporting thousands.
        ASSERT_GE(p.y[x], p.y[x - 1]) << x;
        ASSERT_LE(p.y[x] - p.y[x - 1], 1) << x;
    }
    for (int x = 0; x < w / 2; ++x) {
        EXPECT_NEAR(p.cb[x], 128, 1);
        EXPECT_NEAR(p.cr[x], 128, 1);
    }
}

} // namespace
} // namespace slideengine
