// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace slideengine {

// Stored by its string value in projects and documents.
enum class VideoCodec { h264, hevc };

inline constexpr std::array<VideoCodec, 2> allVideoCodecs{VideoCodec::h264, VideoCodec::hevc};

// "h264", "hevc"
std::string_view rawValue(VideoCodec codec);
// Exact, case-sensitive match; nothing for any other string.
std::optional<VideoCodec> videoCodecFromRawValue(std::string_view text);

} // namespace slideengine
