// SPDX-License-Identifier: GPL-3.0-or-later
// The two pixel buffers the engine passes around. Both store the top row first;
// the engine's geometry has its origin at the bottom left, so code that places
// things by geometry converts with rowFromBottom().
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace slideengine {

// 8-bit sRGB-encoded RGBA with straight (not premultiplied) alpha: decoded
// photos, baked slides, text bitmaps, logos.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4, RGBA

    Image8() = default;
    Image8(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0) {}

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width * 4; }
};

// Linear-light float RGBA with premultiplied alpha: what frames are composed in.
struct ImageF {
    int width = 0;
    int height = 0;
    std::vector<float> pixels; // width * height * 4, RGBA premultiplied, linear sRGB primaries

    ImageF() = default;
    ImageF(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, 0.0f) {}

    bool empty() const { return width <= 0 || height <= 0; }
    float* row(int y) { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    const float* row(int y) const { return pixels.data() + static_cast<size_t>(y) * width * 4; }
    // Reuses the allocation when the size is unchanged; contents are then unspecified.
    void resize(int w, int h) {
        width = w;
        height = h;
        pixels.resize(static_cast<size_t>(w) * h * 4);
    }
};

// Rows [firstRow, firstRow + rows.height) of a frame frameHeight rows tall and
// rows.width wide, held in rows: a whole-frame drawing step given one of these
// computes exactly the pixels it would compute for those rows of the frame.
struct FrameRows {
    ImageF& rows;
    int firstRow = 0;
    int frameHeight = 0;

    static FrameRows whole(ImageF& frame) { return {frame, 0, frame.height}; }
};

// Columns [left, right) of rows [top, bottom) of a frame (top-down rows).
struct PixelRect {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
};

// Converts a y measured from the bottom edge (engine geometry) to a row index.
inline int rowFromBottom(int height, int yFromBottom) {
    return height - 1 - yFromBottom;
}

} // namespace slideengine
