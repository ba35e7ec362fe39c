// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/SeededGenerator.h"

#include <cmath>

namespace slideengine {

std::uint64_t SeededGenerator::next() {
    state += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t SeededGenerator::next(std::uint64_t upperBound) {
    using u128 = unsigned __int128;
    u128 m = static_cast<u128>(next()) * upperBound;
    auto low = static_cast<std::uint64_t>(m);
    // With a bound of 0 the product is 0 and low < bound never holds, so the
    // threshold below (a division by the bound) is never computed.
    if (low < upperBound) {
        std::uint64_t t = (0 - upperBound) % upperBound;
        while (low < t) {
            m = static_cast<u128>(next()) * upperBound;
            low = static_cast<std::uint64_t>(m);
        }
    }
    return static_cast<std::uint64_t>(m >> 64);
}

bool SeededGenerator::nextBool() { return ((next() >> 17) & 1) == 0; }

double SeededGenerator::nextDouble(double lo, double hi) {
    constexpr std::uint64_t twoTo53 = std::uint64_t{1} << 53;
    std::uint64_t k = next(twoTo53 + 1);
    if (k == twoTo53) return hi;
    return (hi - lo) * (static_cast<double>(k) * 0x1p-53) + lo;
}

std::uint32_t SeededGenerator::nextUInt32() { return static_cast<std::uint32_t>(next()); }

} // namespace slideengine
