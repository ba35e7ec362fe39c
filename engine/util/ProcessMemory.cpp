// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/ProcessMemory.h"

#include <malloc.h>

namespace slideengine {

void returnLargeBuffersToTheSystem() noexcept {
    // A fixed threshold also turns off glibc's own raising of it.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

} // namespace slideengine
