// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/DisplayImage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace slideengine {

namespace {

// Converts a frame pixel by pixel: the alpha is divided out, then the colours go through a lookup
// table built on first use. Alpha itself is stored linearly.
constexpr int kTableSize = 4096;

// sRGB encoding of linear values sampled on [0, 1]; a table keeps a 960x540
// frame well under a millisecond per band.
const std::array<std::uint8_t, kTableSize + 1>& encodeTable() {
    static const auto table = [] {
        std::array<std::uint8_t, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) {
            const double v = static_cast<double>(i) / kTableSize;
            const double e = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
            t[i] = static_cast<std::uint8_t>(std::lround(std::clamp(e, 0.0, 1.0) * 255.0));
        }
        return t;
    }();
    return table;
}

std::uint8_t encode(float linear) {
    // NaN and negatives go to 0, values above 1 to white.
    if (!(linear > 0.0f)) return 0;
    if (linear >= 1.0f) return 255;
    // Rounds to the nearest entry. Values just below 1 round up to index 4096, which is why the
    // table has one entry more than kTableSize.
    return encodeTable()[static_cast<int>(linear * kTableSize + 0.5f)];
}

} // namespace

Image8 displayImage(const ImageF& frame) {
    Image8 out(frame.width, frame.height);
    const size_t count = static_cast<size_t>(frame.width) * frame.height;
    const float* src = frame.pixels.data();
    std::uint8_t* dst = out.pixels.data();
    for (size_t i = 0; i < count; ++i, src += 4, dst += 4) {
        const float a = src[3];
        // A NaN alpha ends up here too, and the division below never sees a zero.
        if (!(a > 0.0f)) {
            dst[0] = dst[1] = dst[2] = dst[3] = 0;
            continue;
        }
        // The sRGB curve is not linear, so the division must come before encoding: 0.25 at alpha
        // 0.5 is the colour 0.5, stored as 188 with alpha 128.
        const float unpremultiply = a >= 1.0f ? 1.0f : 1.0f / a;
        dst[0] = encode(src[0] * unpremultiply);
        dst[1] = encode(src[1] * unpremultiply);
        dst[2] = encode(src[2] * unpremultiply);
        dst[3] = static_cast<std::uint8_t>(std::lround(std::min(a, 1.0f) * 255.0f));
    }
    return out;
}

Image8 blackDisplayImage(int width, int height) {
    Image8 out(std::max(width, 0), std::max(height, 0));
    // Starts at 3 to touch only the alpha bytes of the RGBA pixels.
    for (size_t i = 3; i < out.pixels.size(); i += 4) out.pixels[i] = 255;
    return out;
}

} // namespace slideengine
