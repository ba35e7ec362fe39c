// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace slideengine {

// How a photo sits in the frame. automatic ("auto") means not decided yet: the
// builder never produces it, and slide preparation resolves it.
enum class LayoutMode { automatic, fill, fitBlurredBackground };

inline constexpr std::array<LayoutMode, 3> allLayoutModes{LayoutMode::automatic, LayoutMode::fill,
                                                          LayoutMode::fitBlurredBackground};

// "auto", "fill", "fitBlurredBackground"
std::string_view rawValue(LayoutMode mode);
// Exact, case-sensitive match; nothing for any other string.
std::optional<LayoutMode> layoutModeFromRawValue(std::string_view text);

} // namespace slideengine
