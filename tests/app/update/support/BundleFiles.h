// SPDX-License-Identifier: GPL-3.0-or-later
// Installed bundles and update archives built in a temporary folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/update/support/ZipBuilder.h"

namespace velmora::test {

// The whole test program, or only its first 4 KiB: enough for the ELF header check
// where the bytes after it do not matter.
std::string testExecutable();
std::string testExecutableHead();

// <folder>/bundle.json with our identifier and version, <folder>/bin/velmora and
// one resource file, as an installed copy looks.
void writeInstalledBundle(const std::filesystem::path& folder, const std::string& version);

// The entries of a bundle folder named top: bundle.json (identifier and version),
// bin/velmora (executable), share/velmora/notes.txt.
std::vector<ZipItem> bundleItems(const std::string& top, const std::string& version,
                                 const std::string& executable, const std::string& identifier);
std::vector<ZipItem> bundleItems(const std::string& top, const std::string& version);

// Every name under folder with its type and the digest of its bytes, sorted: equal
// snapshots mean a byte-identical tree.
std::string treeSnapshot(const std::filesystem::path& folder);

// The names directly inside folder, sorted.
std::vector<std::string> entryNames(const std::filesystem::path& folder);

} // namespace velmora::test
