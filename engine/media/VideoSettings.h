// SPDX-License-Identifier: GPL-3.0-or-later
// The encoder's output settings of an export, and the one place the encoder
// takes its configuration from: what is written here is what the stream holds.
// Names are FFmpeg's (encoder, profile, colour names) so nothing is translated
// twice. VideoWriter::videoSettings makes them from a project's render settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace slideengine {

struct VideoSettings {
    std::string codec;                      // "h264" or "hevc"
    std::string encoder;                    // "libx264" or "libx265", of that codec
    std::string profile;                    // "high" or "main"; the level is chosen by the encoder
    std::string codecTag;                   // four characters: "avc1" or "hvc1"
    std::optional<std::string> entropyMode; // H.264 only: "cabac" or "cavlc"; absent for HEVC (always CABAC)
    int width = 0;                          // even, > 0
    int height = 0;                         // even, > 0
    std::int64_t averageBitRate = 0;        // bits per second (ABR)
    std::int64_t expectedFrameRate = 0;     // frames per second; frame i is presented at i / rate
    std::int64_t maxKeyFrameInterval = 0;   // frames from one key frame to the next, at most
    bool allowFrameReordering = true;       // false: no B-frames
    std::string colorPrimaries = "bt709";
    std::string transferFunction = "bt709";
    std::string yCbCrMatrix = "bt709";
    std::string preset; // the encoder's speed preset
    // x264's frame threads or x265's pool; 0: the encoder's own choice for the machine.
    int encoderThreads = 0;
};

} // namespace slideengine
