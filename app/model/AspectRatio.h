// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/model/EnumNames.h"

namespace velmora {

// The frame shape. Saved in the edit state.
enum class AspectRatio { landscape, portrait, square };

inline constexpr EnumNames<AspectRatio, 3> aspectRatioNames{{{
    std::pair{AspectRatio::landscape, std::string_view("16:9")},
    std::pair{AspectRatio::portrait, std::string_view("9:16")},
    std::pair{AspectRatio::square, std::string_view("1:1")},
}}};

// Every case, in declaration order (the order of every picker).
inline constexpr auto allAspectRatios = aspectRatioNames.all();

// "16:9", "9:16", "1:1"
constexpr std::string_view rawValue(AspectRatio value) {
    return aspectRatioNames.name(value);
}
constexpr std::optional<AspectRatio> aspectRatioFromRawValue(std::string_view text) {
    return aspectRatioNames.parse(text);
}

} // namespace velmora
