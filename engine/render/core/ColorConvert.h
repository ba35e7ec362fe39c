// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the 8-bit sRGB images (photos, baked slides, bitmaps),
// the linear float frames, and the BT.709-encoded output the encoder takes.
#pragma once

#include <cstdint>

#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;

// sRGB transfer, exact formulas; the tables below are built from them.
float srgbToLinear(float encoded);
float linearToSrgb(float linear);
// 256-entry table: 8-bit sRGB code -> linear value.
const float* srgbDecodeTable();
// Linear value in [0, 1] -> nearest 8-bit sRGB code (values outside are clamped).
std::uint8_t linearToSrgb8(float linear);

// Image8 (sRGB, straight alpha) -> ImageF (linear, premultiplied). dst is resized.
void toLinear(const Image8& src, ImageF& dst, ThreadPool& pool);
// ImageF -> Image8, un-premultiplying; colours and alpha clamped to [0, 1]. dst is resized.
void toSrgb8(const ImageF& src, Image8& dst, ThreadPool& pool);

// BT.709 opto-electronic transfer (1.099 L^0.45 - 0.099, linear 4.5 L below 0.018).
float linearToBt709(float linear);

enum class ChannelOrder { rgba, bgra };

// The frame composited over black (alpha ignored, since premultiplied colour
// over black is the colour itself), BT.709-encoded, full range 8 bits, alpha 255.
// dst points at height rows of stride bytes each, top row first.
void toBt709Rgb8(const ImageF& src, std::uint8_t* dst, int stride, ChannelOrder order, ThreadPool& pool);

// Planar Y'CbCr 4:2:0, BT.709 matrix, limited range (Y' 16-235, C 16-240), as
// the encoders take it. Chroma planes are ceil(w/2) x ceil(h/2), sited
// left-horizontally and centred vertically (the H.264 default). Alpha ignored.
struct YCbCrPlanes {
    std::uint8_t* y = nullptr;
    int yStride = 0;
    std::uint8_t* cb = nullptr;
    int cbStride = 0;
    std::uint8_t* cr = nullptr;
    int crStride = 0;
};
void toYCbCr420Bt709(const ImageF& src, const YCbCrPlanes& dst, ThreadPool& pool);

} // namespace slideengine
