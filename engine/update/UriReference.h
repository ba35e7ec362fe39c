// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

namespace slideengine {

// Whether text is a URI reference by the generic syntax of RFC 3986: an absolute
// URI ("https://host/path", "file:///tmp/a") or a relative reference ("feed.json",
// "//host/x", "/a?b#c"). Nothing is decoded or normalised; spaces, characters
// outside ASCII and malformed percent escapes are refused. An empty text is refused
// too: it names nothing.
bool isUriReference(std::string_view text);

} // namespace slideengine
