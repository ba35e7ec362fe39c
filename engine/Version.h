// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace slideengine {
// The engine's version, one compile-time string shared by every includer.
inline constexpr const char* kEngineVersion = "0.1.0";
}
