// SPDX-License-Identifier: GPL-3.0-or-later
// The string values of the editor's choice enumerations. Matching is exact and
// case-sensitive: "4K" is a quality, "4k" is nothing.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace velmora {

template <class E, std::size_t N> struct EnumNames {
    std::array<std::pair<E, std::string_view>, N> entries;

    constexpr std::string_view name(E value) const {
        for (const auto& [e, text] : entries)
            if (e == value) return text;
        return {};
    }
    constexpr std::optional<E> parse(std::string_view text) const {
        for (const auto& [e, name] : entries)
            if (name == text) return e;
        return std::nullopt;
    }
    constexpr std::array<E, N> all() const {
        std::array<E, N> values{};
        for (std::size_t i = 0; i < N; ++i)
            values[i] = entries[i].first;
        return values;
    }
};

} // namespace velmora
