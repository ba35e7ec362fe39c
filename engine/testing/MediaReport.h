// SPDX-License-Identifier: GPL-3.0-or-later
// What MediaInspector measured of a video file, with a five-line Vietnamese summary.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace slideengine {

struct MediaReport {
    double duration = 0;      // seconds
    std::int64_t width = 0;   // first video stream, pixels
    std::int64_t height = 0;
    double frameRate = 0;     // nominal, of the first video stream
    std::string videoCodec = "?"; // four-character code, "?" when unknown
    bool hasAudio = false;
    std::optional<std::string> audioCodec; // four-character code of the first audio stream
    std::int64_t fileSizeBytes = 0;        // 0 when unreadable
    double estimatedBitrate = 0;           // bits per second over the whole file

    std::string summary() const;
};

} // namespace slideengine
