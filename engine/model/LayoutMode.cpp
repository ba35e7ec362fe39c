// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/LayoutMode.h"

#include <utility>

namespace slideengine {

namespace {

// Maps layout modes to their text names and back by scanning one shared table, so both directions
// stay in step.
constexpr std::pair<LayoutMode, std::string_view> names[] = {
    {LayoutMode::automatic, "auto"},
    {LayoutMode::fill, "fill"},
    {LayoutMode::fitBlurredBackground, "fitBlurredBackground"},
};

} // namespace

std::string_view rawValue(LayoutMode value) {
    for (const auto& [item, name] : names)
        if (item == value) return name;
    // Reached only by a value that has no row in the table.
    return {};
}

std::optional<LayoutMode> layoutModeFromRawValue(std::string_view text) {
    for (const auto& [item, name] : names)
        if (name == text) return item;
    return std::nullopt;
}

} // namespace slideengine
