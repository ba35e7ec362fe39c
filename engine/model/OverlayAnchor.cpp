// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/OverlayAnchor.h"

#include <utility>

namespace slideengine {

namespace {

// Ties each anchor to its stored name and to its place in the 3 x 3 grid. Both name lookups scan
// this one table, so they stay inverse to each other.
constexpr std::pair<OverlayAnchor, std::string_view> names[] = {
    {OverlayAnchor::topLeft, "topLeft"},
    {OverlayAnchor::top, "top"},
    {OverlayAnchor::topRight, "topRight"},
    {OverlayAnchor::left, "left"},
    {OverlayAnchor::center, "center"},
    {OverlayAnchor::right, "right"},
    {OverlayAnchor::bottomLeft, "bottomLeft"},
    {OverlayAnchor::bottom, "bottom"},
    {OverlayAnchor::bottomRight, "bottomRight"},
};

} // namespace

std::string_view rawValue(OverlayAnchor value) {
    for (const auto& [item, name] : names)
        if (item == value) return name;
    // Reached only by a value outside the nine enumerators.
    return {};
}

std::optional<OverlayAnchor> overlayAnchorFromRawValue(std::string_view text) {
    for (const auto& [item, name] : names)
        if (name == text) return item;
    return std::nullopt;
}

Vec2 unit(OverlayAnchor anchor) {
    // Relies on the enumerators' declaration order. bottomLeft is 6: 6 % 3 = 0 gives x 0, and the
    // integer division 6 / 3 = 2 gives y 1.
    auto position = static_cast<int>(anchor);
    return Vec2{(position % 3) * 0.5, (position / 3) * 0.5};
}

} // namespace slideengine
