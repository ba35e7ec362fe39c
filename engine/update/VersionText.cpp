// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/update/VersionText.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace slideengine {

namespace {

// By hand: std::from_chars takes no leading "+".
std::optional<std::int64_t> parsePart(std::string_view part) {
    std::size_t i = 0;
    bool negative = false;
    // Reads the first character unchecked, so part must not be empty; versionParts skips empty
    // parts before calling.
    if (part[0] == '+' || part[0] == '-') {
        negative = part[0] == '-';
        i = 1;
    }
    if (i == part.size()) return std::nullopt;
    const std::uint64_t limit =
        negative ? std::uint64_t{1} << 63 : std::uint64_t{std::numeric_limits<std::int64_t>::max()};
    std::uint64_t value = 0;
    for (; i < part.size(); ++i) {
        const char c = part[i];
        if (c < '0' || c > '9') return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests before multiplying, so value never passes the limit. At 922337203685477580 a next
        // digit 7 still fits a positive number, while 8 fits only a negative one.
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (!negative) return static_cast<std::int64_t>(value);
    // The magnitude 2^63 has no positive signed counterpart to negate, so it is returned directly.
    if (value == std::uint64_t{1} << 63) return std::numeric_limits<std::int64_t>::min();
    return -static_cast<std::int64_t>(value);
}

} // namespace

std::vector<std::int64_t> versionParts(std::string_view text) {
    std::vector<std::int64_t> parts;
    std::size_t start = 0;
    // Equality is allowed so that an empty text or one ending in a dot yields a last, empty part,
    // which is dropped. After that start is size + 1 and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('.', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view part = text.substr(start, end - start);
        if (!part.empty()) parts.push_back(parsePart(part).value_or(0));
        start = end + 1;
    }
    return parts;
}

bool isVersionNewer(std::string_view a, std::string_view b) {
    const auto first = versionParts(a);
    const auto second = versionParts(b);
    const std::size_t count = std::max(first.size(), second.size());
    for (std::size_t i = 0; i < count; ++i) {
        const std::int64_t x = i < first.size() ? first[i] : 0;
        const std::int64_t y = i < second.size() ? second[i] : 0;
        // The first difference decides, by number and not by text: "1.10" is newer than "1.9"
        // because 10 > 9.
        if (x != y) return x > y;
    }
    return false;
}

} // namespace slideengine
