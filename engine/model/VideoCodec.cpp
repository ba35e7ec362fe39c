// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/VideoCodec.h"

#include <utility>

namespace slideengine {

namespace {

// Converts between VideoCodec values and their names. Both directions scan this table, so a codec
// without a row gets an empty name and cannot be read back.
constexpr std::pair<VideoCodec, std::string_view> names[] = {
    {VideoCodec::h264, "h264"},
    {VideoCodec::hevc, "hevc"},
};

} // namespace

std::string_view rawValue(VideoCodec value) {
    for (const auto& [item, name] : names)
        if (item == value) return name;
    return {};
}

std::optional<VideoCodec> videoCodecFromRawValue(std::string_view text) {
    for (const auto& [item, name] : names)
        if (name == text) return item;
    return std::nullopt;
}

} // namespace slideengine
