// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed-point scan of an opaque photo against the float warp it stands in
// for, and the warp leaving a skipped part alone.
#include "engine/render/core/OpaqueScan.h"

#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

#include <gtest/gtest.h>

#include <cmath>

namespace slideengine {
namespace {

// Opaque, with hard edges between black and white so that interpolating in
// the wrong light would show.
Image8 checkerPhoto(int w, int h) {
    Image8 img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.row(y) + 4 * x;
            const bool on = ((x / 3) + (y / 2)) % 2 == 0;
            p[0] = on ? 255 : 0;
            p[1] = static_cast<std::uint8_t>((x * 37 + y * 11) % 256);
            p[2] = static_cast<std::uint8_t>((x * y) % 256);
            p[3] = 255;
        }
    return img;
}

struct ScanCase {
    const char* name;
    AffineTransform transform;
};

const ScanCase kScans[] = {
    {"identity", AffineTransform{}},
    {"sub-pixel shift", AffineTransform::translation(-3.37, -2.81)},
    {"zoomed in, shifted", AffineTransform{1.23, 0, 0, 1.23, -17.4, -9.1}},
    {"zoomed out", AffineTransform{0.61, 0, 0, 0.61, 4.2, 3.7}},
    {"stretched unevenly", AffineTransform{1.5, 0, 0, 0.8, -20.25, 1.5}},
};

class OpaqueScanMatchesWarp : public ::testing::TestWithParam<ScanCase> {};

// Inside the region every pixel is fully covered and the warp's within a
// level of 8-bit sRGB.
TEST_P(OpaqueScanMatchesWarp, WithinALevel) {
    const int W = 97, H = 61;
    const Image8 photo = checkerPhoto(90, 70);
    const AffineTransform& t = GetParam().transform;
    ThreadPool pool(2);
    ImageF warped(W, H);
    drawTransformed(photo, t, warped, pool, {EdgeMode::transparent, BlendMode::replace, 1.0f});

    const OpaqueScan scan(photo, t, W, H, PixelRect{0, W, 0, H});
    const PixelRect& region = scan.region();
    ASSERT_FALSE(region.empty());
    ScanRows rows;
    std::vector<std::uint16_t> out(4 * static_cast<std::size_t>(region.right - region.left));
    int worst = 0;
    for (int r = region.top; r < region.bottom; ++r) {
        scan.row(r, out.data(), rows);
        for (int x = region.left; x < region.right; ++x) {
            const float* w = warped.row(r) + 4 * x;
            ASSERT_FLOAT_EQ(w[3], 1.0f) << "a scanned pixel is fully covered: " << x << ", " << r;
            for (int c = 0; c < 3; ++c) {
                const float scanned = out[4 * (x - region.left) + c] / float(kLinear15One);
                worst = std::max(worst, std::abs(int(linearToSrgb8(scanned)) - int(linearToSrgb8(w[c]))));
            }
        }
    }
    EXPECT_LE(worst, 1);
}

INSTANTIATE_TEST_SUITE_P(Transforms, OpaqueScanMatchesWarp, ::testing::ValuesIn(kScans),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// Rotated maps are not scanned; a photo wholly off the frame leaves nothing.
TEST(OpaqueScan, NothingToScan) {
    const Image8 photo = checkerPhoto(40, 30);
    EXPECT_TRUE(
        OpaqueScan(photo, AffineTransform{0, 1, -1, 0, 30, 0}, 50, 50, {0, 50, 0, 50}).region().empty());
    EXPECT_TRUE(
        OpaqueScan(photo, AffineTransform::translation(200, 0), 50, 50, {0, 50, 0, 50}).region().empty());
    EXPECT_TRUE(OpaqueScan(photo, AffineTransform{}, 50, 50, {10, 10, 0, 50}).region().empty());
}

// The warp writes nothing inside its skip rectangle, in both blend modes,
// and the same pixels as without it everywhere else.
TEST(WarpSkip, LeavesTheSkippedPartAlone) {
    const Image8 photo = checkerPhoto(60, 40);
    const AffineTransform t{1.1, 0, 0, 1.1, -2.3, -1.7};
    const PixelRect skip{5, 31, 4, 19};
    ThreadPool pool(3);
    for (const BlendMode blend : {BlendMode::replace, BlendMode::over}) {
        SCOPED_TRACE(blend == BlendMode::replace ? "replace" : "over");
        ImageF plain(48, 30), skipped(48, 30);
        std::fill(plain.pixels.begin(), plain.pixels.end(), 0.25f);
        std::fill(skipped.pixels.begin(), skipped.pixels.end(), 0.25f);
        drawTransformed(photo, t, plain, pool, {EdgeMode::transparent, blend, 1.0f});
        drawTransformed(photo, t, skipped, pool, {EdgeMode::transparent, blend, 1.0f, skip});
        for (int r = 0; r < 30; ++r)
            for (int x = 0; x < 48; ++x) {
                const bool inside = x >= skip.left && x < skip.right && r >= skip.top && r < skip.bottom;
                for (int c = 0; c < 4; ++c) {
                    const float expected = inside ? 0.25f : plain.row(r)[4 * x + c];
                    ASSERT_EQ(skipped.row(r)[4 * x + c], expected) << x << ", " << r << ", channel " << c;
                }
            }
    }
}

} // namespace
} // namespace slideengine
