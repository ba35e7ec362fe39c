// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/LogoOverlay.h"

#include "engine/model/HashCombine.h"
#include "engine/model/JsonRead.h"

namespace slideengine {

// Converts a logo record to and from JSON and hashes it for use as a key in unordered containers.
nlohmann::json LogoOverlay::toJson() const {
    return {{"url", url}, {"anchor", std::string(rawValue(anchor))}, {"size", size}, {"opacity", opacity},
            {"margin", margin}};
}

LogoOverlay LogoOverlay::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // A default-built record supplies the fallbacks, so a document holding only "url" gets size
    // 0.12 and opacity 0.9.
    const LogoOverlay defaults;
    return LogoOverlay{in.url("url"), in.enumeration("anchor", &overlayAnchorFromRawValue, defaults.anchor),
                       in.number("size", defaults.size), in.number("opacity", defaults.opacity),
                       in.number("margin", defaults.margin)};
}

} // namespace slideengine

std::size_t std::hash<slideengine::LogoOverlay>::operator()(const slideengine::LogoOverlay& logo) const noexcept {
    std::size_t seed = 0;
    // Covers the same fields as the defaulted operator==, so equal logos hash alike.
    slideengine::hashCombine(seed, logo.url, logo.anchor, logo.size, logo.opacity, logo.margin);
    return seed;
}
