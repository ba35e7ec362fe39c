// SPDX-License-Identifier: GPL-3.0-or-later
// Which folder an update may replace.
#pragma once

#include <filesystem>
#include <string>

namespace velmora {

// The bundle the running program belongs to: the grandparent of /proc/self/exe
// (<bundle>/bin/velmora).
std::filesystem::path runningBundle();

// Checks that bundle is an installed copy of ours that the user may replace, and
// returns its absolute path. Throws UpdateError: for a bundle on a read-only mount,
// inside an AppImage or under /usr (root may write there, the package manager owns
// it); for a folder without our bundle.json (the build tree); for a parent folder
// the user cannot write.
std::filesystem::path checkInstallTarget(const std::filesystem::path& bundle, const std::string& identifier);

} // namespace velmora
