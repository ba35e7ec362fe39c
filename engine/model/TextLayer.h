// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/OverlayAnchor.h"
#include "engine/model/RGBAColor.h"
#include "engine/model/TextEffect.h"
#include "engine/util/Uuid.h"

#include <array>
#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace slideengine {

// One text drawn over a slide. The defaults are the values a document that
// leaves a key out reads as (a fresh id included).
struct TextLayer {
    Uuid id = Uuid::random();
    // May hold several lines; empty or white space only is not drawn.
    std::string text;
    // Font family name, or "System" for the interface font.
    std::string font = "System";
    bool bold = true;
    // Font size as a fraction of the frame height.
    double size = 0.075;
    RGBAColor color = RGBAColor::white();
    // Also sets the line alignment: left, centred or right by column.
    OverlayAnchor anchor = OverlayAnchor::bottom;
    bool shadow = true;
    bool outline = false;
    bool background = false;
    RGBAColor backgroundColor = RGBAColor::barDark();
    TextEffect effect = TextEffect::fade;
    // Seconds after the start of the slide's hold at which the text enters.
    double delay = 0.3;

    // The font choices offered for text layers, in this order.
    static const std::array<std::string_view, 9>& fonts();

    // Ready-made layers, each with a fresh id.
    static TextLayer title(const std::string& text);
    static TextLayer subtitle(const std::string& text);
    static TextLayer lowerThird(const std::string& text);
    static TextLayer caption(const std::string& text);

    // Writes all thirteen keys; reading fills every missing key with its default.
    nlohmann::json toJson() const;
    static TextLayer fromJson(const nlohmann::json& json);

    friend bool operator==(const TextLayer&, const TextLayer&) = default;
};

} // namespace slideengine

// Feeds all thirteen fields: the renderer's text cache relies on any change of
// content changing the hash.
template <>
struct std::hash<slideengine::TextLayer> {
    std::size_t operator()(const slideengine::TextLayer& layer) const noexcept;
};
