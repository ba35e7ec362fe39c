// SPDX-License-Identifier: GPL-3.0-or-later
// The used/unused filter of the browser and the grid.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <QString>

namespace velmora {

enum class BrowserFilter { all, unused, used };

inline constexpr std::array allBrowserFilters{BrowserFilter::all, BrowserFilter::unused, BrowserFilter::used};

std::string_view rawValue(BrowserFilter filter);
std::optional<BrowserFilter> browserFilterFromRawValue(std::string_view text);
// "Tất cả", "Chưa dùng", "Đã dùng".
QString browserFilterLabel(BrowserFilter filter);
// Whether a photo with this many uses passes.
bool browserFilterKeeps(BrowserFilter filter, int uses);

} // namespace velmora
