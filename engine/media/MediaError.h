// SPDX-License-Identifier: GPL-3.0-or-later
// A failure of the media libraries (opening, decoding, encoding, writing).
// what() is the technical text for the log (operation, file, the library's
// own words); reason() and file() are what the user is told. Media errors pass
// through the engine unchanged, beside SlideEngineError.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/media/FailureReason.h"

namespace slideengine {

class MediaError : public std::runtime_error {
public:
    explicit MediaError(const std::string& text, FailureReason reason = FailureReason::unknown,
                        std::string file = {})
        : std::runtime_error(text), m_reason(reason), m_file(std::move(file)) {}

    FailureReason reason() const { return m_reason; }
    // The path of the file the failure is about; empty when not known.
    const std::string& file() const { return m_file; }

    // "<path> (<reason>)", the path being file() or, when that is empty, fallbackFile;
    // the reason alone without either.
    std::string userText(const std::string& fallbackFile = {}) const;

private:
    FailureReason m_reason;
    std::string m_file;
};

} // namespace slideengine
