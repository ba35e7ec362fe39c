// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace slideengine {

// Entrance effects of text layers; the renderer gives them their timing.
enum class TextEffect { none, fade, slideUp, slideLeft, zoomIn, pop, blurIn, typewriter, wipe };

inline constexpr std::array<TextEffect, 9> allTextEffects{
    TextEffect::none,   TextEffect::fade,   TextEffect::slideUp,    TextEffect::slideLeft, TextEffect::zoomIn,
    TextEffect::pop,    TextEffect::blurIn, TextEffect::typewriter, TextEffect::wipe,
};

// The user-facing Vietnamese name, e.g. "Mờ dần" for fade.
std::string_view label(TextEffect effect);

// The case name, e.g. "typewriter".
std::string_view rawValue(TextEffect effect);
std::optional<TextEffect> textEffectFromRawValue(std::string_view text);

} // namespace slideengine
