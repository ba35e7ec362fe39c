// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/model/EnumNames.h"

namespace velmora {

// A slide's camera motion; automatic ("auto") keeps the builder's motion.
enum class MotionChoice { automatic, zoomIn, zoomOut, still };

inline constexpr EnumNames<MotionChoice, 4> motionChoiceNames{{{
    std::pair{MotionChoice::automatic, std::string_view("auto")},
    std::pair{MotionChoice::zoomIn, std::string_view("zoomIn")},
    std::pair{MotionChoice::zoomOut, std::string_view("zoomOut")},
    std::pair{MotionChoice::still, std::string_view("still")},
}}};

// Every case, in declaration order (the order of every picker).
inline constexpr auto allMotionChoices = motionChoiceNames.all();

// "auto", "zoomIn", "zoomOut", "still"
constexpr std::string_view rawValue(MotionChoice value) {
    return motionChoiceNames.name(value);
}
constexpr std::optional<MotionChoice> motionChoiceFromRawValue(std::string_view text) {
    return motionChoiceNames.parse(text);
}

} // namespace velmora
