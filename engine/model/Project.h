// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/LogoOverlay.h"
#include "engine/model/MusicTrack.h"
#include "engine/model/RenderSettings.h"
#include "engine/model/Slide.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace slideengine {

// The whole slideshow as the engine renders it.
struct Project {
    // 1 for every project built here; a decoded project keeps its stored value.
    std::int64_t formatVersion = 1;
    std::string name;
    // The id of the style preset it was built from.
    std::string presetID;
    // The seed the builder's random choices came from; the full unsigned 64-bit range.
    std::uint64_t seed = 0;
    RenderSettings settings;
    // In playing order.
    std::vector<Slide> slides;
    std::optional<MusicTrack> music;
    std::optional<LogoOverlay> logo;

    // Every hold plus every transition but the last slide's, as the timeline lays them out.
    double totalDuration() const;

    nlohmann::json toJson() const;
    static Project fromJson(const nlohmann::json& json);

    friend bool operator==(const Project&, const Project&) = default;
};

} // namespace slideengine
