// SPDX-License-Identifier: GPL-3.0-or-later
// Clean-up of work files: a file that was never made, or has already been
// moved away, is no error.
#pragma once

#include <filesystem>

namespace slideengine {

// Removes the file at path, ignoring every error.
void removeQuietly(const std::filesystem::path& path) noexcept;

} // namespace slideengine
