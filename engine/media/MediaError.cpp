// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaError.h"

namespace slideengine {

// Joins path and reason, so "a.mp3" with notFound gives "a.mp3 (không tìm thấy file)".
std::string MediaError::userText(const std::string& fallbackFile) const {
    const std::string& file = m_file.empty() ? fallbackFile : m_file;
    const std::string reason(reasonText(m_reason));
    return file.empty() ? reason : file + " (" + reason + ")";
}

} // namespace slideengine
