// SPDX-License-Identifier: GPL-3.0-or-later
// The order in which a file browser lists names: case-insensitive, runs of
// digits compared by numeric value (IMG_2 before img_10), letters collated for
// the user's locale. Safe to use from several threads at once.
#pragma once

#include <string>
#include <string_view>

namespace slideengine::nameorder {

// A byte string whose plain comparison (std::string's operator<) orders the
// UTF-8 names it was made from; equal keys mean the names count as equal.
std::string sortKey(std::string_view utf8Name);

// Negative, zero or positive as a sorts before, with, or after b.
int compare(std::string_view a, std::string_view b);

} // namespace slideengine::nameorder
