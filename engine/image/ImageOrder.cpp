// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ImageOrder.h"

#include <utility>

namespace slideengine {

namespace {

// Maps sort orders to their text and back through one table, so both directions agree on every
// pair.
constexpr std::pair<ImageOrder, std::string_view> names[] = {
    {ImageOrder::name, "name"},
    {ImageOrder::date, "date"},
};

} // namespace

std::string_view rawValue(ImageOrder value) {
    for (const auto& [item, name] : names)
        if (item == value) return name;
    return {};
}

std::optional<ImageOrder> imageOrderFromRawValue(std::string_view text) {
    for (const auto& [item, name] : names)
        if (name == text) return item;
    // Matching is exact: "Date" or an empty text ends here.
    return std::nullopt;
}

} // namespace slideengine
