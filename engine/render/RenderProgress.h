// SPDX-License-Identifier: GPL-3.0-or-later
// Progress of a whole export: the video writer reports the video phase, the
// export driver adds one audio report (with music) and one done report.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace slideengine {

struct RenderProgress {
    enum class Phase { video, audio, done };

    Phase phase = Phase::video;
    // Video: frames finished so far (1 after the first). Audio 0, done 1.
    std::int64_t frame = 0;
    // Video: frames in the whole video. Audio and done 1.
    std::int64_t totalFrames = 0;
    // Video: seconds since the frame loop started. Audio and done 0.
    double elapsed = 0;

    double fraction() const {
        return totalFrames < 1 ? 0.0 : static_cast<double>(frame) / static_cast<double>(totalFrames);
    }
    double framesPerSecond() const { return elapsed > 0 ? static_cast<double>(frame) / elapsed : 0.0; }
    // Seconds still to go.
    double eta() const {
        const double fps = framesPerSecond();
        if (!(elapsed > 0) || !(fps > 0)) return 0.0;
        return static_cast<double>(totalFrames - frame) / fps;
    }
};

// "video", "audio", "done"
constexpr std::string_view rawValue(RenderProgress::Phase phase) {
    switch (phase) {
    case RenderProgress::Phase::video: return "video";
    case RenderProgress::Phase::audio: return "audio";
    case RenderProgress::Phase::done: return "done";
    }
    return "video";
}

// Exact, case-sensitive match; nothing for any other string.
constexpr std::optional<RenderProgress::Phase> renderPhaseFromRawValue(std::string_view text) {
    if (text == "video") return RenderProgress::Phase::video;
    if (text == "audio") return RenderProgress::Phase::audio;
    if (text == "done") return RenderProgress::Phase::done;
    return std::nullopt;
}

} // namespace slideengine
