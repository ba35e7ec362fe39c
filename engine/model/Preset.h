// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/TransitionKind.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace slideengine {

// A built-in style. Projects store only its id and look it up again with named().
struct Preset {
    // Stable lower-case identifier, stored in projects as presetID.
    std::string id;
    // Display name (Vietnamese).
    std::string name;
    // What the builder chooses from; order matters to the seeded choice, and a
    // kind listed twice is twice as likely.
    std::vector<TransitionKind> transitions;
    double slideDuration = 0;
    double transitionDuration = 0;
    // Ken Burns zoom for slides laid out as fill.
    double zoomMax = 1;
    // Ken Burns zoom for slides laid out as fitBlurredBackground.
    double fitZoomMax = 1;
    // Pans are drawn in [-panAmount, panAmount] on each axis; must be >= 0.
    double panAmount = 0;
    // Largest shape mismatch at which a photo still fills the frame.
    double fillThreshold = 0;

    // Copies of the built-in presets (built once, thread-safe).
    static Preset wedding();
    static Preset yearbook();
    static Preset travel();
    static Preset event();
    static Preset classic();
    static Preset random();
    // wedding, yearbook, travel, event, classic, random: the order of every picker.
    static std::vector<Preset> all();
    // The built-in preset whose id equals the lower-cased text; no trimming,
    // display names do not match. Callers fall back to wedding().
    static std::optional<Preset> named(std::string_view text);

    // All nine keys are required when reading.
    nlohmann::json toJson() const;
    static Preset fromJson(const nlohmann::json& json);

    friend bool operator==(const Preset&, const Preset&) = default;
};

} // namespace slideengine
