// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowPreview.h"

#include <algorithm>

namespace slideengine {

RenderSettings SlideshowPreview::scaled(const RenderSettings& settings, int maxDimension) {
    RenderSettings out = settings;
    const std::int64_t longSide = std::max(settings.width, settings.height);
    if (maxDimension >= longSide) return out;
    const double factor = static_cast<double>(maxDimension) / static_cast<double>(longSide);
    // Even sides for 4:2:0 frames; 2 is the smallest even side there is.
    auto side = [factor](std::int64_t v) {
        return std::max<std::int64_t>(static_cast<std::int64_t>(factor * static_cast<double>(v)) & ~std::int64_t{1}, 2);
    };
    out.width = side(settings.width);
    out.height = side(settings.height);
    return out;
}

} // namespace slideengine
