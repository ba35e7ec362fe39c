// SPDX-License-Identifier: GPL-3.0-or-later
// The deterministic generator behind every random choice of the project
// builder. Stored projects are rebuilt from their seed, so every constant,
// rejection rule and bit selection here must stay exactly as it is: a different
// but equally good generator would change every existing project.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace slideengine {

struct SeededGenerator {
    std::uint64_t state = 0;

    explicit SeededGenerator(std::uint64_t seed) : state(seed ^ 0x6a09e667f3bcc908ULL) {}

    // SplitMix64 step.
    std::uint64_t next();
    // A value in [0, upperBound), by multiply-high with rejection. A bound of 0
    // has no valid result: it gives 0 after one draw and never divides by zero.
    std::uint64_t next(std::uint64_t upperBound);
    // True when bit 17 of one draw is 0.
    bool nextBool();
    // A double in the closed range [lo, hi], for lo <= hi with a finite width.
    double nextDouble(double lo, double hi);
    // The low 32 bits of one draw.
    std::uint32_t nextUInt32();

    // One element, chosen with next(size). Throws std::invalid_argument for an
    // empty list, before drawing.
    template <class T>
    const T& randomElement(const std::vector<T>& list) {
        if (list.empty()) throw std::invalid_argument("randomElement of an empty list");
        return list[static_cast<size_t>(next(static_cast<std::uint64_t>(list.size())))];
    }

    friend bool operator==(const SeededGenerator&, const SeededGenerator&) = default;
};

} // namespace slideengine
