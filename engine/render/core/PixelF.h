// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace slideengine {

// One linear-light, premultiplied RGBA value, as ImageF stores it.
struct PixelF {
    float r = 0, g = 0, b = 0, a = 0;

    static constexpr PixelF opaque(float r, float g, float b) { return {r, g, b, 1.0f}; }
    // From straight (unpremultiplied) linear components.
    static constexpr PixelF fromStraight(float r, float g, float b, float a) {
        return {r * a, g * a, b * a, a};
    }
};

} // namespace slideengine
