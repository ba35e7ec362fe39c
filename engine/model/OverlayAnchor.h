// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/Vec2.h"

#include <array>
#include <optional>
#include <string_view>

namespace slideengine {

// The nine places of text and the logo: a 3 x 3 grid read row by row from the top.
enum class OverlayAnchor { topLeft, top, topRight, left, center, right, bottomLeft, bottom, bottomRight };

inline constexpr std::array<OverlayAnchor, 9> allOverlayAnchors{
    OverlayAnchor::topLeft,    OverlayAnchor::top,    OverlayAnchor::topRight,
    OverlayAnchor::left,       OverlayAnchor::center, OverlayAnchor::right,
    OverlayAnchor::bottomLeft, OverlayAnchor::bottom, OverlayAnchor::bottomRight,
};

// topLeft, topRight, bottomLeft, bottomRight
inline constexpr std::array<OverlayAnchor, 4> overlayAnchorCorners{
    OverlayAnchor::topLeft, OverlayAnchor::topRight, OverlayAnchor::bottomLeft, OverlayAnchor::bottomRight};

// The anchor's place in a unit square: x 0 / 0.5 / 1 for the columns, y 0 / 0.5 / 1
// for the rows, measured DOWNWARD from the top edge (unlike engine geometry).
Vec2 unit(OverlayAnchor anchor);

// The case name, e.g. "bottomRight".
std::string_view rawValue(OverlayAnchor anchor);
std::optional<OverlayAnchor> overlayAnchorFromRawValue(std::string_view text);

} // namespace slideengine
