// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/model/EnumNames.h"

namespace velmora {

// The export resolution class. Saved in the edit state; the order is hd, uhd, sd, not by size.
enum class ExportQuality { hd, uhd, sd };

inline constexpr EnumNames<ExportQuality, 3> exportQualityNames{{{
    std::pair{ExportQuality::hd, std::string_view("1080p")},
    std::pair{ExportQuality::uhd, std::string_view("4K")},
    std::pair{ExportQuality::sd, std::string_view("720p")},
}}};

// Every case, in declaration order (the order of every picker).
inline constexpr auto allExportQualitys = exportQualityNames.all();

// "1080p", "4K", "720p"
constexpr std::string_view rawValue(ExportQuality value) {
    return exportQualityNames.name(value);
}
constexpr std::optional<ExportQuality> exportQualityFromRawValue(std::string_view text) {
    return exportQualityNames.parse(text);
}

} // namespace velmora
