// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/Size.h"
#include "engine/model/VideoCodec.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

namespace slideengine {

// The output format of a rendered video.
struct RenderSettings {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t fps = 0;
    VideoCodec codec = VideoCodec::h264;
    // Bits per second; absent means automatic (see resolvedBitrate).
    std::optional<std::int64_t> bitrate;
    double fadeInFromBlack = 0;
    double fadeOutToBlack = 0;

    Size size() const { return Size{static_cast<double>(width), static_cast<double>(height)}; }
    // width / height; callers pass positive sizes.
    double aspect() const { return static_cast<double>(width) / static_cast<double>(height); }
    // bitrate when present, else trunc(width * height * fps * 0.33 for h264 or 0.2 for hevc).
    std::int64_t resolvedBitrate() const;

    nlohmann::json toJson() const;
    static RenderSettings fromJson(const nlohmann::json& json);

    friend bool operator==(const RenderSettings&, const RenderSettings&) = default;
};

} // namespace slideengine
