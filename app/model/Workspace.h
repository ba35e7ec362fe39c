// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>

namespace velmora {

// What the main window shows. Never saved, so it has no string values.
enum class Workspace { edit, grid, audio };

inline constexpr std::array<Workspace, 3> allWorkspaces{Workspace::edit, Workspace::grid, Workspace::audio};

} // namespace velmora
