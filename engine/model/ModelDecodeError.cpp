// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/ModelDecodeError.h"

namespace slideengine {

// Joins path and reason into the what() text first, because the member initialisers then move both
// strings away.
ModelDecodeError::ModelDecodeError(std::string path, std::string reason)
    : std::runtime_error(path.empty() ? reason : path + ": " + reason), m_path(std::move(path)),
      m_reason(std::move(reason)) {}

} // namespace slideengine
