// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace slideengine {

// The two sort orders of photos.
enum class ImageOrder { name, date };

inline constexpr std::array<ImageOrder, 2> allImageOrders{ImageOrder::name, ImageOrder::date};

// "name", "date"
std::string_view rawValue(ImageOrder order);
std::optional<ImageOrder> imageOrderFromRawValue(std::string_view text);

} // namespace slideengine
