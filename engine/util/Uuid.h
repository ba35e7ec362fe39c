// SPDX-License-Identifier: GPL-3.0-or-later
// A 128-bit identifier of slides and text layers. Written as 36-character
// hyphenated upper-case hex; read in either case.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace slideengine {

class Uuid {
public:
    // The nil identifier (all zero). Records built by hand should use random().
    Uuid() = default;
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : m_bytes(bytes) {}

    // A fresh version-4 identifier from the system's random source; never from a
    // project's seeded generator. Safe to call from any thread.
    static Uuid random();
    // Exactly 8-4-4-4-12 hex digits, either case; nothing for anything else.
    static std::optional<Uuid> parse(std::string_view text);

    // "E621E1F8-C36C-495A-93FC-0C247A3E6E5F"
    std::string string() const;
    const std::array<std::uint8_t, 16>& bytes() const { return m_bytes; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

private:
    std::array<std::uint8_t, 16> m_bytes{};
};

} // namespace slideengine

template <>
struct std::hash<slideengine::Uuid> {
    std::size_t operator()(const slideengine::Uuid& id) const noexcept;
};
