// SPDX-License-Identifier: GPL-3.0-or-later
// Puts a new bundle in place of the installed one inside one folder.
#pragma once

#include <functional>
#include <string>

namespace velmora {

// The two system calls the swap uses; tests replace them to refuse or fail. Both
// return 0, or -1 with errno set.
struct SwapOperations {
    std::function<int(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags)>
        renameat2;
    std::function<int(int fromFolder, const char* from, int toFolder, const char* to)> renameat;

    static SwapOperations system();
};

// In the folder open as folderFd: exchanges newBundle with target in one step, so
// target keeps its name and the old bundle ends up at newBundle. Where the file
// system cannot exchange, target is renamed to aside and newBundle to target, and
// aside is renamed back when that fails. Then the folder is flushed. Throws
// UpdateError with the system's reason; on a throw target is what it was.
void swapBundle(int folderFd, const std::string& newBundle, const std::string& target,
                const std::string& aside, const SwapOperations& operations);

} // namespace velmora
