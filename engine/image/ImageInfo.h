// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/image/ImageOrder.h"
#include "engine/model/Size.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace slideengine {

// One photo's facts, as ImageLoader reads them.
struct ImageInfo {
    // Absolute file URL string.
    std::string url;
    // Pixel size as shown: width and height swapped for EXIF orientations 5 to 8.
    Size pixelSize;
    // Seconds since 2001-01-01 00:00:00 UTC, from the EXIF or TIFF metadata.
    std::optional<double> captureDate;
    // Seconds since 2001-01-01 00:00:00 UTC: the file's content modification time.
    std::optional<double> fileDate;

    // width / max(height, 1)
    double aspect() const;

    // {"url", "pixelSize": [w, h], "captureDate"?, "fileDate"?}
    nlohmann::json toJson() const;
    static ImageInfo fromJson(const nlohmann::json& json);

    friend bool operator==(const ImageInfo&, const ImageInfo&) = default;
};

} // namespace slideengine

// Feeds the url alone: records that differ only in size or dates hash alike.
template <>
struct std::hash<slideengine::ImageInfo> {
    std::size_t operator()(const slideengine::ImageInfo& info) const noexcept;
};
