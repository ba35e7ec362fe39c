// SPDX-License-Identifier: GPL-3.0-or-later
// Private helper: feeds values into a running hash in order.
#pragma once

#include <cstddef>
#include <functional>

namespace slideengine {

template <class... T>
void hashCombine(std::size_t& seed, const T&... values) {
    // Doubles hash numerically, so 0 and -0 (which compare equal) hash alike.
    auto feed = [&seed](const auto& value) {
        using V = std::decay_t<decltype(value)>;
        std::size_t h;
        if constexpr (std::is_same_v<V, double>) h = std::hash<double>{}(value == 0 ? 0.0 : value);
        else h = std::hash<V>{}(value);
        seed ^= h + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    };
    (feed(values), ...);
}

} // namespace slideengine
