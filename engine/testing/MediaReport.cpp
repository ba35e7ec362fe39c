// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/MediaReport.h"

#include <cstdio>

namespace slideengine {

namespace {

// Builds the readable text of a media report: each fractional number passes through snprintf into
// a 64-byte buffer, which cuts off an overlong result instead of overrunning, and summary() joins
// the pieces.
std::string format(const char* fmt, double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, value);
    return buf;
}

} // namespace

std::string MediaReport::summary() const {
    // hasAudio decides first, so a codec set without it is ignored; a track with no known codec
    // reads "có".
    std::string audio = !hasAudio ? "không có" : (audioCodec ? *audioCodec : "có");
    return "Thời lượng : " + format("%.2f", duration) + " s\n" + "Độ phân giải: " + std::to_string(width) + "x" +
           std::to_string(height) + " @ " + format("%.2f", frameRate) + " fps\n" + "Video codec: " + videoCodec +
           "\n" + "Audio      : " + audio + "\n" + "Dung lượng : " +
           format("%.1f", static_cast<double>(fileSizeBytes) / 1048576.0) + " MB (~" +
           format("%.1f", estimatedBitrate / 1000000.0) + " Mbps)";
}

} // namespace slideengine
