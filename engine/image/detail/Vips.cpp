// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/detail/Vips.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace slideengine::vips {

std::mutex& programLock() {
    static std::mutex lock;
    return lock;
}

bool ensureStarted() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] {
        if (VIPS_INIT("slideengine") != 0) {
            clearError();
            return;
        }
        // The operation cache would keep decoded photos alive and would answer a
        // second open of a rewritten file with the old header; photos are read
        // once per slide, so there is nothing to gain from it.
        vips_cache_set_max(0);
        vips_cache_set_max_mem(0);
        vips_cache_set_max_files(0);
        // Decodes run on several background threads at once (import, prefetch,
        // thumbnails); each one fanning out to every core would oversubscribe
        // the machine. A user's VIPS_CONCURRENCY still wins.
        if (!std::getenv("VIPS_CONCURRENCY")) {
            unsigned cores = std::max(1u, std::thread::hardware_concurrency());
            vips_concurrency_set(static_cast<int>(std::clamp(cores / 4, 1u, 4u)));
        }
        started = true;
    });
    return started;
}

} // namespace slideengine::vips
