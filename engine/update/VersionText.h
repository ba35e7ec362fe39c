// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace slideengine {

// The numbers of a dotted version text. Empty parts are dropped ("1..2" is 1, 2;
// ".5" is 5); a part that is not an optional sign and decimal digits within the
// signed 64-bit range counts as 0 ("5-beta", "x1", "99999999999999999999").
std::vector<std::int64_t> versionParts(std::string_view text);

// Whether version a is newer than version b, position by position; a missing
// position counts as 0, so "1.2" and "1.2.0" are equal and neither is newer.
bool isVersionNewer(std::string_view a, std::string_view b);

} // namespace slideengine
