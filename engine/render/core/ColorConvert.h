// SPDX-License-Identifier: GPL-3.0-or-later
// Conversions between the 8-bit sRGB images (photos, baked slides, bitmaps),
// the linear float frames, and the finished frames the encoder and the
// preview take.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/render/core/Image.h"
#include "engine/render/core/OpaqueScan.h"

#include <functional>
#include <vector>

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

// The transfer every finished frame leaves the engine with, exported or shown
// in the preview: the sRGB curve, the inverse of the decoding slides are baked
// with. Players here show BT.709-tagged video as display-referred, like sRGB,
// so encoding with the camera curve would show the photos darker and harder.
// Linear light -> encoded value in [0, 1]; outside values clamp, NaN gives 0.
// Sampled at 4096 intervals and interpolated: within 1e-4 of the exact curve.
class OutputTransfer {
  public:
    static const OutputTransfer& instance();

    float operator()(float linear) const {
        if (!(linear > 0.0f)) linear = 0.0f;
        const float at = std::min(linear, 1.0f) * intervals;
        const int i = static_cast<int>(at);
        const float f = at - static_cast<float>(i);
        return m_encoded[i] + f * (m_encoded[i + 1] - m_encoded[i]);
    }

  private:
    static constexpr int intervals = 4096;
    OutputTransfer();
    std::array<float, intervals + 2> m_encoded{}; // one spare entry: 1.0 reads [intervals + 1]
};

// BT.709 luma and colour differences of one encoded pixel (R', G', B' in
// [0, 1]): y in [0, 1], cb and cr in [-0.5, 0.5].
struct YCbCr {
    float y;
    float cb;
    float cr;
};

inline YCbCr bt709FromEncoded(float r, float g, float b) {
    constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1.0f - kr - kb;
    const float y = kr * r + kg * g + kb * b;
    return {y, (b - y) * (1.0f / 1.8556f), (r - y) * (1.0f / 1.5748f)};
}

// Limited-range 8-bit codes, as the encoders take them: Y' 16-235, colour
// differences 16-240.
inline std::uint8_t limitedLuma(float y) {
    return static_cast<std::uint8_t>(static_cast<int>(std::clamp(16.0f + 219.0f * y, 16.0f, 235.0f) + 0.5f));
}
inline std::uint8_t limitedChroma(float c) {
    return static_cast<std::uint8_t>(static_cast<int>(std::clamp(128.0f + 224.0f * c, 16.0f, 240.0f) + 0.5f));
}

// The frame as the preview shows it: composited over black (alpha ignored,
// since premultiplied colour over black is the colour itself), encoded with
// OutputTransfer, 8-bit RGBA with alpha 255. dst is resized.
void toOutputRgb8(const ImageF& src, Image8& dst, ThreadPool& pool);
// The same for the rows src holds, written into those rows of dst, which has
// the frame's size already.
void toOutputRgb8(const FrameRows& src, Image8& dst, ThreadPool& pool);

// Planar Y'CbCr 4:2:0 of the frame: OutputTransfer, then the BT.709 matrix,
// limited range, as the encoders take it. Chroma planes are ceil(w/2) x
// ceil(h/2), sited left-horizontally and centred vertically (the H.264
// default). Alpha ignored.
struct YCbCrPlanes {
    std::uint8_t* y = nullptr;
    int yStride = 0;
    std::uint8_t* cb = nullptr;
    int cbStride = 0;
    std::uint8_t* cr = nullptr;
    int crStride = 0;
};
void toYCbCr420Bt709(const ImageF& src, const YCbCrPlanes& dst, ThreadPool& pool);

// The export's conversion: the same steps with OutputTransfer read from a
// table of 65536 linear steps without interpolation and four pixels at a
// time. It differs from toYCbCr420Bt709 by rounding only (a code at most one
// level apart). Converts the rows src holds; src.firstRow must be even and
// src.rows.height even unless the rows end the frame. dst covers the frame.
void toYCbCr420Bt709Fast(const FrameRows& src, const YCbCrPlanes& dst, ThreadPool& pool);

// Rectangles of the frame whose pixels the caller samples itself, row by row,
// as 15-bit linear premultiplied RGBA (an OpaqueScan's rows; every value
// within 0..kLinear15One, since the conversions read them as table indices),
// instead of the float rows holding them; their colour is multiplied by factor
// (the whole-video fade) before the conversion. Pieces do not overlap.
struct LinearPatch {
    struct Piece {
        PixelRect rect;
        // sample(row, out): the rect's columns of frame row `row`, out[4 * (x - rect.left)].
        std::function<void(int row, std::uint16_t* out)> sample;
    };
    std::vector<Piece> pieces;
    float factor = 1.0f;
};
// toYCbCr420Bt709Fast with the patch's pixels taken from it; the float rows
// are not read there. The patch's rows lie within the rows src holds.
void toYCbCr420Bt709Fast(const FrameRows& src, const YCbCrPlanes& dst, ThreadPool& pool,
                         const LinearPatch& patch);
// toOutputRgb8 of the rows src holds with the patch's pixels taken from it,
// through OutputTransfer at each 15-bit value: within a level of the float
// rows' codes.
void toOutputRgb8(const FrameRows& src, Image8& dst, ThreadPool& pool, const LinearPatch& patch);

} // namespace slideengine
