// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/BundleSwap.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "app/update/UpdateError.h"

namespace velmora {

namespace {

// Puts a new bundle under the installed one's name by renames relative to one open folder.
// swapBundle() tries the atomic exchange first and turns to two plain renames only when that is
// not supported; fail() reports a saved errno. The calls go through SwapOperations, so a caller
// can supply its own.
[[noreturn]] void fail(int error) {
    throw UpdateError("Không thay được bản đang cài: " + std::generic_category().message(error));
}

} // namespace

SwapOperations SwapOperations::system() {
    return {[](int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
                return ::renameat2(fromFolder, from, toFolder, to, flags);
            },
            [](int fromFolder, const char* from, int toFolder, const char* to) {
                return ::renameat(fromFolder, from, toFolder, to);
            }};
}

void swapBundle(int folderFd, const std::string& newBundle, const std::string& target,
                const std::string& aside, const SwapOperations& operations) {
    if (operations.renameat2(folderFd, newBundle.c_str(), folderFd, target.c_str(), RENAME_EXCHANGE) != 0) {
        // Saved at once because later calls may overwrite errno.
        const int refused = errno;
        // Some file systems (network ones, older kernels) cannot exchange.
        if (refused != EINVAL && refused != ENOSYS && refused != ENOTSUP) fail(refused);
        // The old bundle must move away first, since a rename cannot replace a folder that is not
        // empty. Until the second rename, target does not exist.
        if (operations.renameat(folderFd, target.c_str(), folderFd, aside.c_str()) != 0) fail(errno);
        if (operations.renameat(folderFd, newBundle.c_str(), folderFd, target.c_str()) != 0) {
            // The rename back may change errno, and the error to report is the one that stopped
            // the swap.
            const int error = errno;
            operations.renameat(folderFd, aside.c_str(), folderFd, target.c_str());
            fail(error);
        }
    }
    if (::fsync(folderFd) != 0) {
        // The swap is done; a folder that cannot be flushed does not undo it.
        std::fprintf(stderr, "velmora: update folder not flushed: %s\n",
                     std::generic_category().message(errno).c_str());
    }
}

} // namespace velmora
