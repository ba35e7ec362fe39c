// SPDX-License-Identifier: GPL-3.0-or-later
// Verifies a downloaded update and puts its bundle in place of the installed one.
#pragma once

#include <filesystem>
#include <string>

#include "app/update/ArchiveEntryCheck.h"
#include "app/update/BundleSwap.h"
#include "engine/update/AppRelease.h"

namespace velmora {

struct ReplacementOptions {
    std::string identifier; // the running bundle's
    // The new bin/velmora must start with the same ELF header bytes as this file.
    std::filesystem::path referenceExecutable = "/proc/self/exe";
    SwapOperations swap = SwapOperations::system();
    ArchiveLimits limits;
};

// Runs off the main thread and touches nothing but the file system, in this order:
// 1. the archive's digest and signature, and every entry, checked in memory;
// 2. stale ".velmora-update-*" folders beside target removed, a fresh one made
//    there (same file system), and removed again on every way out;
// 3. the archive written to "update.zip" in it and unpacked into "out";
// 4. the first folder (by name) among the top entries of "out" that holds a
//    regular bundle.json: its identifier and version must be ours and the
//    release's, and bin/velmora a regular executable with our ELF header; it is
//    never run;
// 5. that folder exchanged with target in one step (or renamed in, see swapBundle).
// Throws UpdateError ("Chữ ký bản cập nhật không khớp", DamagedUpdate, or a system
// reason). Before step 5 target is never touched; after a throw it is unchanged.
void replaceBundle(const std::filesystem::path& target, const std::string& archive,
                   const slideengine::AppRelease& release, const std::string& publicKey,
                   const ReplacementOptions& options);

} // namespace velmora
