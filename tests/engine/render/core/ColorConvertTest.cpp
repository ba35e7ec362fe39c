// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ColorConvert.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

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
    const float a = 128 / 255.0f;
    EXPECT_FLOAT_EQ(linear.pixels[0], 1.0f * a);
    EXPECT_FLOAT_EQ(linear.pixels[1], srgbToLinear(128 / 255.0f) * a);
    EXPECT_FLOAT_EQ(linear.pixels[2], 0.0f);
    EXPECT_FLOAT_EQ(linear.pixels[3], a);
    EXPECT_EQ(linear.pixels[7], 0.0f);
    Image8 back;
    toSrgb8(linear, back, pool);
    EXPECT_EQ(back.pixels[0], 255);
    EXPECT_EQ(back.pixels[1], 128);
    EXPECT_EQ(back.pixels[3], 128);
    EXPECT_EQ(back.pixels[7], 0); // fully transparent stays zero, colour dropped
}

TEST(ColorConvertTest, Bt709Encoding) {
    ThreadPool pool(2);
    struct Case {
        float linear;
        int code; // full-range 8-bit
    };
    // 0.018 is the knee: both branches give 0.081.
    const Case cases[] = {{0.0f, 0},    {1.0f, 255}, {-0.5f, 0}, {3.0f, 255},
                          {0.018f, 21}, {0.5f, 180}, {0.1f, 74}};
    ImageF img(static_cast<int>(std::size(cases)), 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        for (int c = 0; c < 3; ++c)
            img.pixels[4 * i + c] = cases[i].linear;
    std::vector<std::uint8_t> out(4 * std::size(cases));
    toBt709Rgb8(img, out.data(), static_cast<int>(out.size()), ChannelOrder::bgra, pool);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const double l = std::clamp(double(cases[i].linear), 0.0, 1.0);
        const double v = l < 0.018 ? 4.5 * l : 1.099 * std::pow(l, 0.45) - 0.099;
        EXPECT_EQ(out[4 * i], std::lround(v * 255)) << cases[i].linear;
        EXPECT_EQ(out[4 * i], cases[i].code) << cases[i].linear;
        EXPECT_EQ(out[4 * i + 3], 255);
    }
    // Every code a linear ramp can produce matches the exact formula.
    ImageF ramp(4096, 1);
    for (int x = 0; x < 4096; ++x)
        for (int c = 0; c < 3; ++c)
            ramp.pixels[4 * x + c] = (x + 0.37f) / 4096.0f;
    std::vector<std::uint8_t> rampOut(4 * 4096);
    toBt709Rgb8(ramp, rampOut.data(), 4 * 4096, ChannelOrder::rgba, pool);
    int mismatches = 0;
    for (int x = 0; x < 4096; ++x) {
        const double exact = linearToBt709(ramp.pixels[4 * x]) * 255.0;
        // Only a value within 1e-3 of a rounding boundary may round the other way.
        if (std::abs(rampOut[4 * x] - exact) > 0.5 + 1e-3) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0);
}

TEST(ColorConvertTest, YCbCr420LimitedRange) {
    ThreadPool pool(3);
    struct Case {
        float r, g, b;
        int y, cb, cr;
    };
    const Case cases[] = {
        {0, 0, 0, 16, 128, 128},
        {1, 1, 1, 235, 128, 128},
        {1, 0, 0, 63, 102, 240},
        {0, 0, 1, 32, 240, 118},
    };
    for (const Case& c : cases) {
        // Odd size: the last chroma column and row cover a single luma column and row.
        ImageF img(5, 3);
        for (size_t i = 0; i < img.pixels.size(); i += 4) {
            img.pixels[i] = c.r;
            img.pixels[i + 1] = c.g;
            img.pixels[i + 2] = c.b;
            img.pixels[i + 3] = 1;
        }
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
    EXPECT_EQ(cr[0], std::lround(128 + 224 * 0.25 * (1 - 0.2126) / 1.5748));
}

} // namespace
} // namespace slideengine
