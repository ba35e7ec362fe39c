// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/TimeSource.h"

#include <chrono>
#include <cmath>

namespace slideengine {

double SteadyTimeSource::nowSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SteadyTimeSource::waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                                 double deadlineSeconds) {
    using namespace std::chrono;
    // An infinite deadline means waiting for a notification alone; it cannot be converted to the
    // clock's integer ticks below.
    if (!std::isfinite(deadlineSeconds)) {
        cv.wait(lock);
        return;
    }
    // Reverses nowSeconds(): both count from the steady clock's epoch, so a deadline must be built
    // from its values.
    const auto deadline =
        steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(deadlineSeconds)));
    cv.wait_until(lock, deadline);
}

} // namespace slideengine
