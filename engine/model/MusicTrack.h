// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace slideengine {

// The background music of a project. The defaults are the values a document
// that leaves a key out reads as.
struct MusicTrack {
    // Absolute file URL string of the audio file.
    std::string url;
    // Gain; 1 leaves the music unchanged.
    double volume = 1.0;
    // Seconds of fade-in from silence at the start.
    double fadeIn = 0.0;
    // Seconds of fade-out to silence at the end of the placed music.
    double fadeOut = 2.0;
    // Repeat to cover the whole video.
    bool loop = true;

    nlohmann::json toJson() const;
    static MusicTrack fromJson(const nlohmann::json& json);

    friend bool operator==(const MusicTrack&, const MusicTrack&) = default;
};

} // namespace slideengine
