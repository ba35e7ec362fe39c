// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/OverlayColor.h"

#include <algorithm>
#include <cmath>

namespace velmora {

slideengine::RGBAColor rgbaColor(const QColor& colour) {
    if (!colour.isValid()) return slideengine::RGBAColor::white();
    const QColor rgb = colour.toRgb();
    if (!rgb.isValid()) return slideengine::RGBAColor::white();
    return {rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF()};
}

QColor qColor(const slideengine::RGBAColor& colour) {
    // A document may hold anything; QColor refuses values outside 0 to 1.
    const auto unit = [](double v) { return std::isfinite(v) ? float(std::clamp(v, 0.0, 1.0)) : 1.0f; };
    return QColor::fromRgbF(unit(colour.r), unit(colour.g), unit(colour.b), unit(colour.a));
}

} // namespace velmora
