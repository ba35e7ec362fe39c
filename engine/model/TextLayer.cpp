// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/TextLayer.h"

#include "engine/model/HashCombine.h"
#include "engine/model/JsonRead.h"

namespace slideengine {

// Supplies the font choices and ready-made text layers, and converts layers to and from JSON and
// to a hash. The ready-made layers share one helper that starts from a default layer, and reading
// also starts from one, so the struct's defaults decide what a missing key means. The font list is
// a static constant, so the returned reference stays valid for the whole run.
const std::array<std::string_view, 9>& TextLayer::fonts() {
    static constexpr std::array<std::string_view, 9> families{
        "System", "Avenir Next", "Helvetica Neue", "Futura", "Georgia", "Times New Roman", "Baskerville", "Palatino",
        "Menlo"};
    return families;
}

namespace {

// Builds a layer from the choices that differ between the styles and fixes the rest: no outline,
// the dark bar colour and a delay of 0.3.
TextLayer readyMade(const std::string& text, const char* font, bool bold, double size, RGBAColor color,
                    OverlayAnchor anchor, bool shadow, bool background, TextEffect effect) {
    // Default construction draws the random id, so two layers made from the same text still differ
    // by id and compare unequal.
    TextLayer layer;
    layer.text = text;
    layer.font = font;
    layer.bold = bold;
    layer.size = size;
    layer.color = color;
    layer.anchor = anchor;
    layer.shadow = shadow;
    layer.outline = false;
    layer.background = background;
    // Set even when background is false, so switching the background on later already has a
    // colour.
    layer.backgroundColor = RGBAColor::barDark();
    layer.effect = effect;
    layer.delay = 0.3;
    return layer;
}

} // namespace

// The largest of the four styles: 0.11 of the frame height, about 119 pixels in a 1080-pixel
// frame.
TextLayer TextLayer::title(const std::string& text) {
    return readyMade(text, "Avenir Next", true, 0.11, RGBAColor::white(), OverlayAnchor::center, true, false,
                     TextEffect::zoomIn);
}

TextLayer TextLayer::subtitle(const std::string& text) {
    return readyMade(text, "System", false, 0.055, RGBAColor::white(), OverlayAnchor::bottom, true, false,
                     TextEffect::fade);
}

// The only style here with a background bar; it turns the shadow off in exchange.
TextLayer TextLayer::lowerThird(const std::string& text) {
    return readyMade(text, "Avenir Next", true, 0.05, RGBAColor::white(), OverlayAnchor::bottomLeft, false, true,
                     TextEffect::slideLeft);
}

TextLayer TextLayer::caption(const std::string& text) {
    return readyMade(text, "Georgia", false, 0.045, RGBAColor::gold(), OverlayAnchor::topLeft, true, false,
                     TextEffect::typewriter);
}

// Enums are written by name, not by number, so reordering the enumerators does not change what
// stored documents mean.
nlohmann::json TextLayer::toJson() const {
    return {{"id", id.string()},
            {"text", text},
            {"font", font},
            {"bold", bold},
            {"size", size},
            {"color", color.toJson()},
            {"anchor", std::string(rawValue(anchor))},
            {"shadow", shadow},
            {"outline", outline},
            {"background", background},
            {"backgroundColor", backgroundColor.toJson()},
            {"effect", std::string(rawValue(effect))},
            {"delay", delay}};
}

TextLayer TextLayer::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    TextLayer layer; // every missing key keeps its default, the id a fresh one
    // Tests for the key first, so a layer stored without an id keeps the random one it was built
    // with. Reading such a document twice therefore gives layers with different ids.
    if (in.find("id")) layer.id = in.uuid("id");
    // Passing the layer's current value as the fallback keeps the defaults in one place, the
    // struct itself.
    layer.text = in.string("text", layer.text);
    layer.font = in.string("font", layer.font);
    layer.bold = in.boolean("bold", layer.bold);
    layer.size = in.number("size", layer.size);
    // A colour is replaced as a whole or not at all; its components are not merged with the
    // default.
    if (auto color = in.optionalRecord<RGBAColor>("color")) layer.color = *color;
    layer.anchor = in.enumeration("anchor", &overlayAnchorFromRawValue, layer.anchor);
    layer.shadow = in.boolean("shadow", layer.shadow);
    layer.outline = in.boolean("outline", layer.outline);
    layer.background = in.boolean("background", layer.background);
    if (auto color = in.optionalRecord<RGBAColor>("backgroundColor")) layer.backgroundColor = *color;
    layer.effect = in.enumeration("effect", &textEffectFromRawValue, layer.effect);
    layer.delay = in.number("delay", layer.delay);
    return layer;
}

} // namespace slideengine

std::size_t std::hash<slideengine::TextLayer>::operator()(const slideengine::TextLayer& layer) const noexcept {
    std::size_t seed = 0;
    // A field added to TextLayer must be added here as well, or a change to it would leave the
    // hash as it was. The id takes part too, so equal text in two layers does not by itself give
    // equal hashes.
    slideengine::hashCombine(seed, layer.id, layer.text, layer.font, layer.bold, layer.size, layer.color, layer.anchor,
                             layer.shadow, layer.outline, layer.background, layer.backgroundColor, layer.effect,
                             layer.delay);
    return seed;
}
