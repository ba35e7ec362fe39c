// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind at p = 0.25, 0.5 and 0.75 on two synthetic photos, compared with
// the reference strips kept under reference/ (PSNR bound). Each run also writes
// the whole contact sheet, and on a mismatch the actual strip and a difference
// image, to velmora-test-output/transitions/ in the system temporary folder.
// VELMORA_UPDATE_REFERENCES=1 rewrites the references after a deliberate change.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionRenderer.h"

namespace slideengine {
namespace {

namespace fs = std::filesystem;

// Draws two fixed pictures, runs each transition kind over them at three progress values and joins
// the tiles into one strip per kind. The strip either becomes the new reference PNG or is measured
// against the stored one. The pictures are computed from pixel coordinates alone, so a changed
// score comes from the rendering or conversion code or from the stored strip. Changing a picture,
// the tile size or a progress value makes the stored strips out of date.
constexpr int kTileW = 192, kTileH = 108;
// The strip width, the sheet width and the loop over j in the test repeat the length 3, so another
// value here needs those changed too.
constexpr double kProgress[] = {0.25, 0.5, 0.75};
constexpr double kMinPsnr = 40.0;

// A landscape: sky, hills, a sun and a chequered marker in the top-left corner.
ImageF landscape(int w, int h) {
    ImageF img(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            // Sampled at pixel centres; v grows upwards while rows run down, so row 0 has v just
            // below 1.
            const float u = (x + 0.5f) / w, v = 1.0f - (r + 0.5f) / h;
            float c[3] = {0.25f + 0.3f * v, 0.45f + 0.3f * v, 0.9f};
            const float hill = 0.35f + 0.08f * std::sin(u * 9.0f) + 0.05f * std::sin(u * 23.0f + 1.0f);
            if (v < hill) {
                c[0] = 0.08f + 0.1f * v;
                c[1] = 0.35f + 0.3f * (hill - v);
                c[2] = 0.08f;
            }
            // Scaling dy by h / w measures both axes in frame widths, which keeps the sun round:
            // its radius is sqrt(0.006) = 0.077 widths, about 15 pixels at 192.
            const float dx = u - 0.75f, dy = (v - 0.75f) * h / w;
            if (dx * dx + dy * dy < 0.006f) {
                c[0] = 1.0f;
                c[1] = 0.85f;
                c[2] = 0.3f;
            }
            // Both indices divide by w, so the cells are square: 4 pixels a side at width 192.
            if (u < 0.12f && v > 0.82f && ((x * 48 / w + r * 48 / w) % 2 == 0)) c[0] = c[1] = c[2] = 0.95f;
            float* p = img.row(r) + 4 * x;
            for (int k = 0; k < 3; ++k)
                p[k] = c[k] * c[k];
            p[3] = 1.0f;
        }
    return img;
}

// Diagonal stripes and a disc.
ImageF geometric(int w, int h) {
    ImageF img(w, h);
    for (int r = 0; r < h; ++r)
        for (int x = 0; x < w; ++x) {
            const float u = (x + 0.5f) / w, v = 1.0f - (r + 0.5f) / h;
            // One light and one dark stripe together span 0.16 h of x + y, about 17 pixels at
            // height 108.
            const bool stripe = std::fmod((u * w + v * h) / (h * 0.08f), 2.0f) < 1.0f;
            float c[3] = {stripe ? 0.85f : 0.6f, stripe ? 0.45f : 0.25f, stripe ? 0.2f : 0.45f};
            const float dx = u - 0.35f, dy = (v - 0.45f) * h / w;
            if (dx * dx + dy * dy < 0.03f) {
                c[0] = 0.2f;
                c[1] = 0.6f + 0.3f * v;
                c[2] = 0.7f;
            }
            float* p = img.row(r) + 4 * x;
            for (int k = 0; k < 3; ++k)
                p[k] = c[k] * c[k];
            p[3] = 1.0f;
        }
    return img;
}

// Alpha is left out of the mean. The loop runs over the size of a, so both images must have the
// same dimensions.
double psnr(const Image8& a, const Image8& b) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        if (i % 4 == 3) continue;
        const double d = double(a.pixels[i]) - double(b.pixels[i]);
        sum += d * d;
        ++n;
    }
    // Identical images would divide by zero below; infinity passes any lower bound.
    if (sum == 0) return INFINITY;
    return 10.0 * std::log10(255.0 * 255.0 / (sum / n));
}

// Differences are multiplied by 8 to make them visible and saturate from 32 levels on; alpha stays
// opaque.
Image8 differenceImage(const Image8& a, const Image8& b) {
    Image8 d(a.width, a.height);
    for (size_t i = 0; i < a.pixels.size(); ++i)
        d.pixels[i] =
            i % 4 == 3
                ? 255
                : static_cast<std::uint8_t>(std::min(255, 8 * std::abs(int(a.pixels[i]) - int(b.pixels[i]))));
    return d;
}

// Nothing is clipped: the tile must fit inside the target at (x0, y0), given in pixels from the
// top left.
void paste(const Image8& tile, Image8& into, int x0, int y0) {
    for (int r = 0; r < tile.height; ++r)
        std::memcpy(into.row(y0 + r) + 4 * x0, tile.row(r), 4 * static_cast<size_t>(tile.width));
}

TEST(TransitionReferenceTest, EveryKindMatchesItsReferenceStrip) {
    ThreadPool pool(4);
    const ImageF a = landscape(kTileW, kTileH), b = geometric(kTileW, kTileH);
    TransitionRenderer renderer(kTileW, kTileH);
    const fs::path references = fs::path(VELMORA_SOURCE_DIR) / "tests/engine/render/transitions/reference";
    const fs::path output = fs::temp_directory_path() / "velmora-test-output" / "transitions";
    fs::create_directories(output);
    // Only the presence of the variable counts, so a value of 0 also switches to rewriting.
    const bool update = std::getenv("VELMORA_UPDATE_REFERENCES") != nullptr;

    const int kinds = static_cast<int>(allTransitionKinds.size());
    Image8 sheet(3 * kTileW, kinds * kTileH);
    ImageF frame;
    Image8 tile;
    for (int k = 0; k < kinds; ++k) {
        const TransitionKind kind = allTransitionKinds[k];
        const std::string name(rawValue(kind));
        SCOPED_TRACE(name);
        Image8 strip(3 * kTileW, kTileH);
        for (int j = 0; j < 3; ++j) {
            renderer.apply(kind, 0, a, b, kProgress[j], frame, pool);
            toOutputRgb8(frame, tile, pool);
            // frame and tile are reused by the next step, so the pixels are copied out here.
            paste(tile, strip, j * kTileW, 0);
            paste(tile, sheet, j * kTileW, k * kTileH);
        }
        const fs::path reference = references / (name + ".png");
        if (update) {
            writePng(strip, reference.string());
            continue;
        }
        ASSERT_TRUE(fs::exists(reference)) << "no reference " << reference;
        const Image8 expected = readPng(reference.string());
        // psnr() indexes both images with one counter, so the sizes have to agree first.
        ASSERT_EQ(expected.width, strip.width);
        ASSERT_EQ(expected.height, strip.height);
        const double quality = psnr(strip, expected);
        if (quality < kMinPsnr) {
            writePng(strip, (output / (name + "-actual.png")).string());
            writePng(differenceImage(strip, expected), (output / (name + "-difference.png")).string());
        }
        // EXPECT lets the loop go on to the other kinds after a mismatch.
        EXPECT_GE(quality, kMinPsnr) << "actual and difference images in " << output;
    }
    writePng(sheet, (output / "contact-sheet.png").string());
}

} // namespace
} // namespace slideengine
