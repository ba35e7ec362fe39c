// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/CyclePosition.h"

#include <algorithm>
#include <cmath>

#include "app/model/AppModel.h"

namespace velmora {

namespace {

// Whole parts of ratios of real lengths are small; this only keeps a broken input from
// overflowing the conversion.
long long wholePart(double value) {
    if (!(value > 0)) return 0;
    return static_cast<long long>(std::min(std::trunc(value), 1e15));
}

long long ceilingOf(double value) {
    if (!(value > 0)) return 0;
    return static_cast<long long>(std::min(std::ceil(value), 1e15));
}

} // namespace

long long passCount(bool loop, double music, double total) {
    if (!loop || !(music > 0)) return 1;
    return std::max(ceilingOf(total / music - 0.001), 1LL);
}

CyclePosition cyclePosition(double now, bool loop, double music, double total) {
    if (!(music > 0)) return {0, 0.0};
    if (!loop) return {0, now <= music ? std::optional<double>(now) : std::nullopt};
    const long long last = passCount(true, music, total) - 1;
    const long long cycle = std::min(last, wholePart(now / music));
    return {cycle, now - music * static_cast<double>(cycle)};
}

CyclePosition cyclePosition(const AppModel& model, double music, double total) {
    return cyclePosition(model.currentTime(), model.musicOptions().loop, music, total);
}

} // namespace velmora
