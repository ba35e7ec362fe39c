// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowPreview.h"

#include <algorithm>

namespace slideengine {

ScaledSize SlideshowPreview::scaled(int width, int height, int maxDimension) {
    const int longSide = std::max(width, height);
    if (maxDimension >= longSide) return {width, height};
    const double factor = static_cast<double>(maxDimension) / longSide;
    // Even sides for the 4:2:0 pipeline; 2 is the smallest even side there is.
    auto side = [factor](int v) { return std::max(static_cast<int>(factor * v) & ~1, 2); };
    return {side(width), side(height)};
}

} // namespace slideengine
