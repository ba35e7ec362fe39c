// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaTime.h"

#include <cmath>
#include <limits>
#include <numeric>

namespace slideengine {

namespace {

using i128 = __int128;

// Both values at a common scale: the lcm when it fits 32 bits, else the larger scale.
struct Common {
    i128 a;
    i128 b;
    std::int32_t scale;
};

Common common(MediaTime x, MediaTime y) {
    if (x.timescale == y.timescale) return {x.value, y.value, x.timescale};
    // Computed in 64 bits, where the lcm of two 32-bit scales cannot overflow. Scales 44100 and
    // 48000 give 7056000, so the values are multiplied by 160 and 147 and nothing is rounded.
    const std::int64_t l = std::lcm<std::int64_t>(x.timescale, y.timescale);
    if (l <= std::numeric_limits<std::int32_t>::max()) {
        return {i128(x.value) * (l / x.timescale), i128(y.value) * (l / y.timescale), static_cast<std::int32_t>(l)};
    }
    // The lcm is too large for a timescale: the value already at the larger scale stays as it is,
    // and the other is rounded to that scale's nearest tick.
    const std::int32_t s = std::max(x.timescale, y.timescale);
    return {x.convertedTo(s).value, y.convertedTo(s).value, s};
}

// Sums that leave the 64-bit range stop at its ends instead of wrapping round.
std::int64_t saturate(i128 v) {
    if (v > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (v < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

} // namespace

MediaTime MediaTime::fromSeconds(double seconds, std::int32_t scale) {
    if (scale <= 0) scale = 1;
    // NaN and both infinities become zero; only finite values can saturate below.
    if (!std::isfinite(seconds)) return MediaTime(0, scale);
    const double ticks = std::round(seconds * scale);
    // The bound lies just under 2^63, because casting a double outside the int64 range is
    // undefined.
    if (ticks >= 9.2e18) return MediaTime(std::numeric_limits<std::int64_t>::max(), scale);
    if (ticks <= -9.2e18) return MediaTime(std::numeric_limits<std::int64_t>::min(), scale);
    return MediaTime(static_cast<std::int64_t>(ticks), scale);
}

MediaTime MediaTime::convertedTo(std::int32_t scale) const {
    if (scale <= 0) scale = 1;
    if (scale == timescale) return *this;
    const i128 num = i128(value) * scale;
    const i128 den = timescale;
    i128 q = num / den;
    const i128 r = num % den;
    // Division truncates toward zero and the remainder takes the sign of num, so halves are pushed
    // outward here. -3 at scale 2 taken to scale 1 gives q = -1, r = -1, then -2.
    if (2 * (r < 0 ? -r : r) >= den) q += (num < 0) ? -1 : 1;
    return MediaTime(saturate(q), scale);
}

MediaTime operator+(MediaTime a, MediaTime b) {
    const Common c = common(a, b);
    return MediaTime(saturate(c.a + c.b), c.scale);
}

MediaTime operator-(MediaTime a, MediaTime b) {
    const Common c = common(a, b);
    return MediaTime(saturate(c.a - c.b), c.scale);
}

std::strong_ordering operator<=>(MediaTime a, MediaTime b) {
    // Cross-multiplying in 128 bits is exact for any pair.
    const i128 l = i128(a.value) * b.timescale;
    // Relies on both timescales being positive; a negative one would reverse the order.
    const i128 r = i128(b.value) * a.timescale;
    if (l < r) return std::strong_ordering::less;
    if (l > r) return std::strong_ordering::greater;
    // Equal means the same instant, not the same fields: 1/2 and 2/4 compare equal.
    return std::strong_ordering::equal;
}

} // namespace slideengine
