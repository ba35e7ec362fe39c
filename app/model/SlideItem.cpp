// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/SlideItem.h"

#include <string>

#include <nlohmann/json.hpp>

#include "app/model/HashCombine.h"
#include "engine/model/JsonRead.h"

namespace velmora {

using nlohmann::json;
namespace jsonread = slideengine::jsonread;

// Builds timeline entries and carries them to and from JSON, and hashes them for unordered
// containers. toJson and fromJson mirror each other key by key, so a field added to one needs the
// same key in the other. Optional settings are written only when present and read only when found,
// which keeps "not set" apart from any stored value through a save and load. The hash walks the
// same fields that the defaulted equality compares.
SlideItem SlideItem::make(const slideengine::ImageInfo& info) {
    SlideItem item;
    item.id = slideengine::Uuid::random();
    item.info = info;
    return item;
}

bool SlideItem::hasOverrides() const {
    // The optionals are tested for presence, not value, so a duration of 0.0 counts as an
    // override. Motion and layout have no empty state; automatic plays that part.
    return duration || transition || transitionDuration || motion != MotionChoice::automatic ||
           layout != LayoutChoice::automatic;
}

json SlideItem::toJson() const {
    json out = json::object();
    out["id"] = id.string();
    out["info"] = info.toJson();
    if (duration) out["duration"] = *duration;
    if (transition) out["transition"] = std::string(rawValue(*transition));
    if (transitionDuration) out["transitionDuration"] = *transitionDuration;
    out["motion"] = std::string(rawValue(motion));
    out["layout"] = std::string(rawValue(layout));
    json layers = json::array();
    for (const auto& layer : texts)
        layers.push_back(layer.toJson());
    out["texts"] = std::move(layers);
    return out;
}

SlideItem SlideItem::fromJson(const json& in) {
    const jsonread::ObjectReader reader(in);
    SlideItem item;
    item.id = reader.uuid("id");
    item.info = reader.record<slideengine::ImageInfo>("info");
    if (const json* value = reader.find("duration")) item.duration = jsonread::readDouble(*value, "duration");
    if (const json* value = reader.find("transition"))
        item.transition = jsonread::readEnum(*value, "transition", &slideengine::transitionKindFromRawValue);
    if (const json* value = reader.find("transitionDuration"))
        item.transitionDuration = jsonread::readDouble(*value, "transitionDuration");
    // Automatic is handed over as the fallback, matching the member's default.
    item.motion = reader.enumeration("motion", &motionChoiceFromRawValue, MotionChoice::automatic);
    item.layout = reader.enumeration("layout", &layoutChoiceFromRawValue, LayoutChoice::automatic);
    item.texts =
        reader.optionalList<slideengine::TextLayer>("texts", &jsonread::readRecord<slideengine::TextLayer>);
    return item;
}

} // namespace velmora

std::size_t std::hash<velmora::SlideItem>::operator()(const velmora::SlideItem& item) const noexcept {
    using velmora::hashFeed;
    std::size_t seed = 0;
    hashFeed(seed, item.id);
    hashFeed(seed, item.info);
    // The presence flag goes in before the value. A lone duration of 2 feeds true, 2, false,
    // false, while a lone transitionDuration of 2 feeds false, false, true, 2, so the two differ.
    auto feedOptional = [&seed](const auto& value, auto feedValue) {
        hashFeed(seed, value.has_value());
        if (value) feedValue(*value);
    };
    feedOptional(item.duration, [&](double v) { hashFeed(seed, v); });
    feedOptional(item.transition,
                 [&](slideengine::TransitionKind kind) { hashFeed(seed, slideengine::rawValue(kind)); });
    feedOptional(item.transitionDuration, [&](double v) { hashFeed(seed, v); });
    hashFeed(seed, velmora::rawValue(item.motion));
    hashFeed(seed, velmora::rawValue(item.layout));
    // Feeding the count first marks where the variable-length part begins; the layers then follow
    // in drawing order, which equality also respects.
    hashFeed(seed, item.texts.size());
    for (const auto& layer : item.texts)
        hashFeed(seed, layer);
    return seed;
}
