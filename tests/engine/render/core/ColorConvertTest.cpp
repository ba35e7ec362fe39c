// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ColorConvert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

// Checks the conversions between 8-bit sRGB pixels and linear float pixels with premultiplied
// alpha, and the two output paths, opaque sRGB and limited-range BT.709 YCbCr 4:2:0. Decoding
// followed by encoding has to give back the same bytes, while the output paths are compared with
// values worked out from the standard formulas. The conversions take their source first, then the
// destination, then the pool that runs them. Image destinations start out empty and get their size
// from the call, but the YCbCr planes must be allocated by the caller.
TEST(ColorConvertTest, SrgbRoundTripIsExactForEveryCode) {
    ThreadPool pool(4);
    Image8 src(256, 2);
    for (int x = 0; x < 256; ++x) {
        for (int c = 0; c < 3; ++c)
            src.row(0)[4 * x + c] = static_cast<std::uint8_t>(x);
        src.row(0)[4 * x + 3] = 255;
        // Second row: the codes under a partial alpha survive the premultiplication.
        src.row(1)[4 * x + 0] = static_cast<std::uint8_t>(x);
        src.row(1)[4 * x + 1] = static_cast<std::uint8_t>(255 - x);
        src.row(1)[4 * x + 2] = static_cast<std::uint8_t>(x);
        src.row(1)[4 * x + 3] = 255;
    }
    ImageF linear;
    toLinear(src, linear, pool);
    Image8 back;
    toSrgb8(linear, back, pool);
    EXPECT_EQ(back.pixels, src.pixels);
    // Checks the lookup table on its own: each entry must encode back to its index and agree with
    // the formula it tabulates.
    for (int k = 0; k < 256; ++k) {
        EXPECT_EQ(linearToSrgb8(srgbDecodeTable()[k]), k);
        EXPECT_NEAR(srgbDecodeTable()[k], srgbToLinear(k / 255.0f), 1e-7);
    }
}

TEST(ColorConvertTest, DecodingPremultipliesAndEncodingUnpremultiplies) {
    ThreadPool pool(1);
    Image8 src(2, 1);
    const std::uint8_t px[] = {255, 128, 0, 128, 10, 20, 30, 0};
    std::copy(std::begin(px), std::end(px), src.pixels.begin());
    ImageF linear;
    toLinear(src, linear, pool);
    // Alpha is a plain fraction and does not go through the sRGB curve.
    const float a = 128 / 255.0f;
    EXPECT_FLOAT_EQ(linear.pixels[0], 1.0f * a);
    // The order matters: the colour is decoded first and multiplied by alpha afterwards. Decoding
    // an already multiplied code would give a much darker value.
    EXPECT_FLOAT_EQ(linear.pixels[1], srgbToLinear(128 / 255.0f) * a);
    EXPECT_FLOAT_EQ(linear.pixels[2], 0.0f);
    EXPECT_FLOAT_EQ(linear.pixels[3], a);
    EXPECT_EQ(linear.pixels[7], 0.0f);
    Image8 back;
    toSrgb8(linear, back, pool);
    EXPECT_EQ(back.pixels[0], 255);
    // Encoding divides by alpha before applying the curve, so the half-covered 128 comes back as
    // 128.
    EXPECT_EQ(back.pixels[1], 128);
    EXPECT_EQ(back.pixels[3], 128);
    EXPECT_EQ(back.pixels[7], 0); // fully transparent stays zero, colour dropped
}

TEST(ColorConvertTest, OutputTransferFollowsTheSrgbCurve) {
    const OutputTransfer& t = OutputTransfer::instance();
    // Dense over the dark end, where the curve bends hardest, and coarse above.
    double worst = 0;
    for (int i = 0; i <= 200000; ++i) {
        const float l = i < 100000 ? i * 1e-7f : i * 5e-6f;
        const double exact = l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(double(l), 1 / 2.4) - 0.055;
        worst = std::max(worst, std::abs(t(l) - exact));
    }
    // One 8-bit step is 1/255, about 0.0039, so this allows an error of roughly a fortieth of a
    // step.
    EXPECT_LT(worst, 1e-4);
    EXPECT_EQ(t(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(t(1.0f), 1.0f);
    // Values outside 0 to 1 are clamped to the ends, and NaN counts as black.
    EXPECT_EQ(t(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(t(3.0f), 1.0f);
    EXPECT_EQ(t(std::nanf("")), 0.0f);
}

TEST(ColorConvertTest, OutputRgbIsTheFrameOverBlackInSrgb) {
    ThreadPool pool(2);
    // 256 opaque greys, one for each code, followed by the two special pixels at 256 and 257.
    ImageF img(258, 1);
    for (int k = 0; k < 256; ++k)
        for (int c = 0; c < 4; ++c)
            img.pixels[4 * k + c] = c == 3 ? 1.0f : srgbDecodeTable()[k];
    // Half-covered red: over black it is the premultiplied colour itself.
    const float half[] = {0.5f, 0.0f, 0.0f, 0.5f};
    const float overRange[] = {2.5f, -0.5f, std::nanf(""), 1.0f};
    std::copy(std::begin(half), std::end(half), img.pixels.begin() + 4 * 256);
    std::copy(std::begin(overRange), std::end(overRange), img.pixels.begin() + 4 * 257);
    Image8 out;
    toOutputRgb8(img, out, pool);
    ASSERT_EQ(out.width, 258);
    for (int k = 0; k < 256; ++k) {
        for (int c = 0; c < 3; ++c)
            ASSERT_EQ(out.pixels[4 * k + c], k) << "every photo code comes back as itself";
        ASSERT_EQ(out.pixels[4 * k + 3], 255);
    }
    const std::uint8_t* p = out.pixels.data() + 4 * 256;
    // The colour is not divided by alpha here, unlike in toSrgb8, where 0.5 / 0.5 would give 255.
    // The output alpha is 255 because black fills the uncovered half.
    EXPECT_EQ(p[0], linearToSrgb8(0.5f));
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[3], 255);
    EXPECT_EQ(p[4], 255);
    EXPECT_EQ(p[5], 0);
    EXPECT_EQ(p[6], 0);
}

TEST(ColorConvertTest, YCbCr420LimitedRange) {
    ThreadPool pool(3);
    struct Case {
        float r, g, b;
        int y, cb, cr;
    };
    // The linear value of sRGB 128: a player shows Y' 126 as 128 again.
    const float grey = srgbDecodeTable()[128];
    // Luma runs from 16 to 235 and chroma from 16 to 240 around 128. Pure red gives 16 + 219 *
    // 0.2126 = 62.6, hence 63, and the largest Cr, 128 + 112 = 240.
    const Case cases[] = {
        {0, 0, 0, 16, 128, 128}, {1, 1, 1, 235, 128, 128},          {1, 0, 0, 63, 102, 240},
        {0, 0, 1, 32, 240, 118}, {grey, grey, grey, 126, 128, 128}, {grey, 0, 0, 39, 115, 184},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.r << " " << c.g << " " << c.b);
        // Odd size: the last chroma column and row cover a single luma column and row.
        ImageF img(5, 3);
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = c.r;
            img.pixels[i + 1] = c.g;
            img.pixels[i + 2] = c.b;
            img.pixels[i + 3] = 1;
        }
        // Chroma planes round up: 5 x 3 luma needs 3 x 2 samples. The planes start at 0, a value
        // no case expects, so a sample left unwritten shows up.
        std::vector<std::uint8_t> y(5 * 3, 0), cb(3 * 2, 0), cr(3 * 2, 0);
        toYCbCr420Bt709(img, {y.data(), 5, cb.data(), 3, cr.data(), 3}, pool);
        for (auto v : y)
            EXPECT_EQ(v, c.y);
        for (auto v : cb)
            EXPECT_EQ(v, c.cb);
        for (auto v : cr)
            EXPECT_EQ(v, c.cr);
    }
}

TEST(ColorConvertTest, ChromaIsSitedLeft) {
    ThreadPool pool(1);
    // A red column at x = 1 only: the chroma sample at x = 0 sees a quarter of it,
    // the one at x = 2 (centred on luma column 2) also a quarter.
    ImageF img(4, 2);
    for (int r = 0; r < 2; ++r)
        for (int x = 0; x < 4; ++x) {
            img.row(r)[4 * x + 0] = x == 1 ? 1.0f : 0.0f;
            img.row(r)[4 * x + 3] = 1;
        }
    std::vector<std::uint8_t> y(8), cb(2), cr(2);
    toYCbCr420Bt709(img, {y.data(), 4, cb.data(), 2, cr.data(), 2}, pool);
    EXPECT_EQ(cr[0], cr[1]);
    // With the quarter weight this is 128 + 224 * 0.25 * 0.5 = 156. Samples centred between
    // columns would give 184 and 128, and averaging in linear light would encode 0.25 as about
    // 0.54 and also miss 156.
    EXPECT_EQ(cr[0], std::lround(128 + 224 * 0.25 * (1 - 0.2126) / 1.5748));
}

} // namespace
} // namespace slideengine
