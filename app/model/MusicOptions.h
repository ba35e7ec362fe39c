// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>

#include <nlohmann/json_fwd.hpp>

namespace velmora {

// How the background music plays. The four fields go unchanged into the
// assembled project's music track.
struct MusicOptions {
    double volume = 1.0;
    // Seconds of fade-in from silence at the start.
    double fadeIn = 0.0;
    // Seconds of fade-out to silence at the end.
    double fadeOut = 2.0;
    // Repeat the music to cover the whole video.
    bool loop = true;

    // {"volume", "fadeIn", "fadeOut", "loop"}; all four are required when reading.
    nlohmann::json toJson() const;
    static MusicOptions fromJson(const nlohmann::json& json);

    friend bool operator==(const MusicOptions&, const MusicOptions&) = default;
};

} // namespace velmora

template <> struct std::hash<velmora::MusicOptions> {
    std::size_t operator()(const velmora::MusicOptions& options) const noexcept;
};
