// SPDX-License-Identifier: GPL-3.0-or-later
// The update archive: a zip of the new bundle, folder on top.
#pragma once

#include <filesystem>
#include <string_view>

#include "app/update/ArchiveEntryCheck.h"

namespace velmora {

// Checks every entry of the archive in memory, as stored and as libarchive reads
// it, before anything is written. Throws DamagedUpdate.
void checkUpdateArchive(std::string_view archive, const ArchiveLimits& limits = {});

// Unpacks the zip file into the folder out (created if missing), under the same
// rules, never changing owners and never changing the working folder. Throws
// DamagedUpdate for any refusal or failure; what was written stays for the caller
// to remove.
void unpackUpdateArchive(const std::filesystem::path& zip, const std::filesystem::path& out,
                         const ArchiveLimits& limits = {});

} // namespace velmora
