// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/model/EnumNames.h"

namespace velmora {

// A slide's layout; automatic ("auto") keeps the builder's layout.
enum class LayoutChoice { automatic, fill, fit };

inline constexpr EnumNames<LayoutChoice, 3> layoutChoiceNames{{{
    std::pair{LayoutChoice::automatic, std::string_view("auto")},
    std::pair{LayoutChoice::fill, std::string_view("fill")},
    std::pair{LayoutChoice::fit, std::string_view("fit")},
}}};

// Every case, in declaration order (the order of every picker).
inline constexpr auto allLayoutChoices = layoutChoiceNames.all();

// "auto", "fill", "fit"
constexpr std::string_view rawValue(LayoutChoice value) {
    return layoutChoiceNames.name(value);
}
constexpr std::optional<LayoutChoice> layoutChoiceFromRawValue(std::string_view text) {
    return layoutChoiceNames.parse(text);
}

} // namespace velmora
