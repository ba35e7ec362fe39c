// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/OverlayAnchor.h"

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace slideengine {

// One logo over the whole video. The defaults are the values a document that
// leaves a key out reads as.
struct LogoOverlay {
    // Absolute URL string of the logo image; only local file URLs are ever opened.
    std::string url;
    OverlayAnchor anchor = OverlayAnchor::topRight;
    // Logo height as a fraction of the frame height.
    double size = 0.12;
    // Multiplier of the logo's colour and alpha, 0 to 1.
    double opacity = 0.9;
    // Distance from the frame edges as a fraction of the frame's shorter side.
    double margin = 0.04;

    // Writes all five keys; reading requires "url" and fills the others.
    nlohmann::json toJson() const;
    static LogoOverlay fromJson(const nlohmann::json& json);

    friend bool operator==(const LogoOverlay&, const LogoOverlay&) = default;
};

} // namespace slideengine

template <>
struct std::hash<slideengine::LogoOverlay> {
    std::size_t operator()(const slideengine::LogoOverlay& logo) const noexcept;
};
