// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/Bt709Converter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace slideengine {
namespace {

// Runs Bt709Converter on synthetic float RGBA images and compares the 8-bit Y, Cb and Cr planes it
// writes with computed values. Planes owns the output buffers and its view lends them to the
// converter. Flat patches check the code values, a grey ramp the steps between codes, and a red
// and blue checkerboard the chroma positions. The last test expects an odd width to be refused.
struct Planes {
    int w, h;
    std::vector<std::uint8_t> y, cb, cr;
    // Chroma is halved in both directions: 8x4 gives 32 luma samples but 4x2 = 8 in each of cb and
    // cr.
    Planes(int w_, int h_) : w(w_), h(h_), y(w_ * h_), cb(w_ / 2 * (h_ / 2)), cr(w_ / 2 * (h_ / 2)) {}
    // The pointers go straight into the vectors, so the view must not outlive this object. Rows
    // are packed, with no padding.
    YCbCrPlanes view() { return {y.data(), w, cb.data(), w / 2, cr.data(), w / 2}; }
};

// The reference formulas in double precision, written out independently.
double oetf(double l) { return l < 0.018 ? 4.5 * l : 1.099 * std::pow(l, 0.45) - 0.099; }

struct Expected {
    double y, cb, cr;
};

// Takes linear light and returns unrounded codes. White gives Y = 16 + 219 = 235 with both chroma
// at 128; pure blue gives Cb = 128 + 224 * 0.9278 / 1.8556 = 240.
Expected reference(double r, double g, double b) {
    const double R = oetf(r), G = oetf(g), B = oetf(b);
    const double Y = 0.2126 * R + 0.7152 * G + 0.0722 * B;
    return {16 + 219 * Y, 128 + 224 * (B - Y) / 1.8556, 128 + 224 * (R - Y) / 1.5748};
}

struct PatchCase {
    const char* name;
    float r, g, b;
};

class Bt709Patches : public ::testing::TestWithParam<PatchCase> {};

TEST_P(Bt709Patches, FlatPatchGivesTheLimitedRangeCodes) {
    const PatchCase c = GetParam();
    ImageF img(8, 4);
    for (int i = 0; i < 8 * 4; ++i) {
        img.pixels[i * 4 + 0] = c.r;
        img.pixels[i * 4 + 1] = c.g;
        img.pixels[i * 4 + 2] = c.b;
        img.pixels[i * 4 + 3] = 1;
    }
    Planes p(8, 4);
    Bt709Converter(2).convert(img, p.view());
    // The reference does not clamp, so it is done here: overRangeClamps (2.5, -0.5, 1) is expected
    // to come out as (1, 0, 1).
    const Expected e = reference(std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f));
    // Rounding to the nearest code is off by at most 0.5; the extra 0.01 leaves room for float
    // error.
    for (auto v : p.y) EXPECT_NEAR(v, e.y, 0.51);
    for (auto v : p.cb) EXPECT_NEAR(v, e.cb, 0.51);
    for (auto v : p.cr) EXPECT_NEAR(v, e.cr, 0.51);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bt709Patches,
                         ::testing::Values(PatchCase{"black", 0, 0, 0}, PatchCase{"white", 1, 1, 1},
                                           PatchCase{"red", 1, 0, 0}, PatchCase{"green", 0, 1, 0},
                                           PatchCase{"blue", 0, 0, 1}, PatchCase{"midGrey", 0.18f, 0.18f, 0.18f},
                                           PatchCase{"darkToe", 0.01f, 0.005f, 0.017f},
                                           PatchCase{"overRangeClamps", 2.5f, -0.5f, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A slow ramp over the whole luma range must step one code at a time: no
// skipped codes (banding) and never backwards.
TEST(Bt709Converter, SmoothRampHasNoBandingOrReversals) {
    const int w = 4096, h = 2;
    ImageF img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Linear values whose encoded value rises evenly from 0 to 1.
            const double v = double(x) / (w - 1);
            // Inverse of oetf; the branch sits at 0.081 because 4.5 * 0.018 = 0.081.
            const double lin = v < 0.081 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1 / 0.45);
            float* p = img.row(y) + x * 4;
            p[0] = p[1] = p[2] = static_cast<float>(lin);
            p[3] = 1;
        }
    Planes p(w, h);
    Bt709Converter().convert(img, p.view());
    EXPECT_EQ(p.y.front(), 16);
    EXPECT_EQ(p.y[w - 1], 235);
    for (int x = 1; x < w; ++x) {
        ASSERT_GE(p.y[x], p.y[x - 1]) << x;
        // The ramp spends about 4096 / 219, or 18 pixels, on each code, so a jump of two cannot
        // come from the input. The uint8_t values promote to int, so the difference does not wrap.
        ASSERT_LE(p.y[x] - p.y[x - 1], 1) << x;
    }
    for (int x = 0; x < w / 2; ++x) {
        EXPECT_NEAR(p.cb[x], 128, 1);
        EXPECT_NEAR(p.cr[x], 128, 1);
    }
}

// Each chroma sample is the mean of its own 2x2 block, and rows are not mixed
// up between the threads' bands.
TEST(Bt709Converter, ChromaIsTheMeanOfEachBlockInPlace) {
    const int w = 16, h = 64;
    ImageF img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = img.row(y) + x * 4;
            // The squares line up with the 2x2 chroma blocks, so each block has one colour. A
            // shift of one pixel would mix red and blue in a sample.
            const bool red = ((x / 2) + (y / 2)) % 2 == 0;
            // Premultiplied at half alpha: composited over black gives half-level colour.
            p[0] = red ? 0.5f : 0.0f;
            p[1] = 0;
            p[2] = red ? 0.0f : 0.5f;
            p[3] = 0.5f;
        }
    Planes p(w, h);
    Bt709Converter(4).convert(img, p.view());
    // The expected level is 0.5, the stored value itself; dividing out the alpha would give 1.0
    // and fail.
    const Expected redE = reference(0.5, 0, 0), blueE = reference(0, 0, 0.5);
    for (int by = 0; by < h / 2; ++by)
        for (int bx = 0; bx < w / 2; ++bx) {
            const Expected& e = (bx + by) % 2 == 0 ? redE : blueE;
            EXPECT_NEAR(p.cr[by * (w / 2) + bx], e.cr, 0.51) << bx << "," << by;
            EXPECT_NEAR(p.cb[by * (w / 2) + bx], e.cb, 0.51) << bx << "," << by;
            // Reads the bottom right luma pixel of the block: bx = 1, by = 0 gives index 1 * 16 +
            // 3 = 19.
            EXPECT_NEAR(p.y[(by * 2 + 1) * w + bx * 2 + 1], e.y, 0.51);
        }
}

TEST(Bt709Converter, RefusesOddSizes) {
    ImageF img(5, 4);
    // Planes itself halves its sizes, so it gets the even width 6; the odd width is only in the
    // image.
    Planes p(6, 4);
    EXPECT_THROW(Bt709Converter(1).convert(img, p.view()), std::invalid_argument);
}

} // namespace
} // namespace slideengine
