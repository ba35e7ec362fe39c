// SPDX-License-Identifier: GPL-3.0-or-later
// Exact media time: a 64-bit value over a 32-bit time scale (value / timescale
// seconds). Arithmetic between different scales is exact: the result takes the
// least common multiple of both scales when it fits, so sums and differences
// never round.
#pragma once

#include <compare>
#include <cstdint>

namespace slideengine {

struct MediaTime {
    std::int64_t value = 0;
    std::int32_t timescale = 1; // always > 0

    constexpr MediaTime() = default;
    constexpr MediaTime(std::int64_t v, std::int32_t scale) : value(v), timescale(scale > 0 ? scale : 1) {}

    // Rounds seconds to the nearest tick of the scale (half away from zero).
    static MediaTime fromSeconds(double seconds, std::int32_t timescale);
    static constexpr MediaTime zero() { return {}; }

    double seconds() const { return static_cast<double>(value) / timescale; }
    // The same instant at another scale, rounded to the nearest tick (half away from zero).
    MediaTime convertedTo(std::int32_t scale) const;

    friend MediaTime operator+(MediaTime a, MediaTime b);
    friend MediaTime operator-(MediaTime a, MediaTime b);
    MediaTime& operator+=(MediaTime other) { return *this = *this + other; }
    MediaTime& operator-=(MediaTime other) { return *this = *this - other; }

    friend std::strong_ordering operator<=>(MediaTime a, MediaTime b);
    friend bool operator==(MediaTime a, MediaTime b) { return (a <=> b) == 0; }
};

inline MediaTime min(MediaTime a, MediaTime b) { return b < a ? b : a; }
inline MediaTime max(MediaTime a, MediaTime b) { return a < b ? b : a; }

} // namespace slideengine
