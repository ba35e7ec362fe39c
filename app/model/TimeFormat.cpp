// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/TimeFormat.h"

#include <cmath>
#include <cstdint>

namespace velmora {

namespace {

// 2^63 as a double: anything at or beyond it does not convert to int64.
constexpr double kInt64Limit = 9223372036854775808.0;

} // namespace

QString formatDuration(double seconds) {
    const double rounded = std::round(seconds); // halves away from zero
    if (!(rounded > 0) || rounded >= kInt64Limit) return QStringLiteral("0:00");
    const auto s = static_cast<std::int64_t>(rounded);
    return QString::asprintf("%lld:%02lld", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
}

QString timecode(double seconds, int fps) {
    const double u = seconds >= 0 ? seconds : 0.0; // NaN fails the comparison and gives 0
    const double frames = std::floor(u * fps);
    if (fps <= 0 || !std::isfinite(frames) || frames >= kInt64Limit) return QStringLiteral("00:00:00:00");
    const auto n = static_cast<std::int64_t>(frames);
    const std::int64_t s = n / fps;
    const std::int64_t hours = s / 3600;
    const std::int64_t minutes = s / 60 - hours * 60;
    return QString::asprintf("%02lld:%02lld:%02lld:%02lld", static_cast<long long>(hours),
                             static_cast<long long>(minutes), static_cast<long long>(s % 60),
                             static_cast<long long>(n % fps));
}

} // namespace velmora
