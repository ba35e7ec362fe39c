// SPDX-License-Identifier: GPL-3.0-or-later
// A failure of the media libraries (opening, decoding, encoding, writing),
// carrying the operation, the file and the library's own text. Media errors
// pass through the engine unchanged, beside SlideEngineError.
#pragma once

#include <stdexcept>
#include <string>

namespace slideengine {

class MediaError : public std::runtime_error {
public:
    explicit MediaError(const std::string& text) : std::runtime_error(text) {}
};

} // namespace slideengine
