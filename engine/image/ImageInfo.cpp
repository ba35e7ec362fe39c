// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ImageInfo.h"

#include "engine/model/JsonRead.h"

#include <algorithm>

namespace slideengine {

// Derives a photo's aspect ratio, moves its record to and from JSON, and hashes it. toJson leaves
// an absent date out and fromJson reads a date only when its key is found, so a missing date stays
// missing instead of turning into zero.
double ImageInfo::aspect() const { return pixelSize.width / std::max(pixelSize.height, 1.0); }

nlohmann::json ImageInfo::toJson() const {
    nlohmann::json json{{"url", url}, {"pixelSize", {pixelSize.width, pixelSize.height}}};
    if (captureDate) json["captureDate"] = *captureDate;
    if (fileDate) json["fileDate"] = *fileDate;
    return json;
}

ImageInfo ImageInfo::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    const nlohmann::json& size = in.require("pixelSize");
    // Checked before indexing: size[0] and size[1] exist only in an array of two, so [1920] is
    // rejected here.
    if (!size.is_array() || size.size() != 2) throw ModelDecodeError("pixelSize", "expected an array of two numbers");
    ImageInfo info;
    info.url = in.url("url");
    info.pixelSize = Size{jsonread::readDouble(size[0], "pixelSize[0]"), jsonread::readDouble(size[1], "pixelSize[1]")};
    if (in.find("captureDate")) info.captureDate = in.number("captureDate");
    if (in.find("fileDate")) info.fileDate = in.number("fileDate");
    return info;
}

} // namespace slideengine

// Equal records have equal urls, so this agrees with ==.
std::size_t std::hash<slideengine::ImageInfo>::operator()(const slideengine::ImageInfo& info) const noexcept {
    return std::hash<std::string>{}(info.url);
}
