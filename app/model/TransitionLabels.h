// SPDX-License-Identifier: GPL-3.0-or-later
// How the application names and pictures each transition kind.
#pragma once

#include <string_view>

#include <QString>

#include "engine/model/TransitionKind.h"

namespace velmora {

// The Vietnamese display name, in precomposed form ("Hoà tan").
QString label(slideengine::TransitionKind kind);
// A symbolic icon name ("circle.lefthalf.filled"); the interface maps it to a glyph.
std::string_view symbol(slideengine::TransitionKind kind);

} // namespace velmora
