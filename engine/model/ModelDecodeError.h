// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <stdexcept>
#include <string>

namespace slideengine {

// Thrown by every fromJson when a document does not hold a valid record. No
// partial record is ever produced.
class ModelDecodeError : public std::runtime_error {
public:
    // path: where in the document, e.g. "slides[2].motion"; empty at the top.
    ModelDecodeError(std::string path, std::string reason);

    const std::string& path() const { return m_path; }
    // What is wrong, without the path, e.g. "Invalid number of keys found, expected one.".
    const std::string& reason() const { return m_reason; }

private:
    std::string m_path;
    std::string m_reason;
};

} // namespace slideengine
