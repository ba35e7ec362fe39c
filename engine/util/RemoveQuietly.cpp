// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/RemoveQuietly.h"

#include <system_error>

namespace slideengine {

// The error_code overload stores a failure in a local instead of throwing through noexcept.
void removeQuietly(const std::filesystem::path& path) noexcept {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

} // namespace slideengine
