// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Slide.h"

#include "engine/model/JsonRead.h"

namespace slideengine {

// Converts a slide to and from JSON, handing motion, transition and text layers to their own
// converters. Text layers keep their order, which is also the drawing order.
nlohmann::json Slide::toJson() const {
    nlohmann::json layers = nlohmann::json::array();
    for (const auto& layer : texts) layers.push_back(layer.toJson());
    nlohmann::json json{{"id", id.string()},
                        {"imageURL", imageURL},
                        {"duration", duration},
                        {"layout", std::string(rawValue(layout))},
                        {"motion", motion.toJson()},
                        {"texts", std::move(layers)}};
    // Only the transition may be left out when writing; texts is written even when it is an empty
    // array.
    if (transition) json["transition"] = transition->toJson();
    return json;
}

Slide Slide::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // Filled by position: transition comes before texts, as in the struct, although toJson adds it
    // last.
    return Slide{in.uuid("id"),
                 in.url("imageURL"),
                 in.number("duration"),
                 in.enumeration("layout", &layoutModeFromRawValue),
                 in.record<MotionKind>("motion"),
                 in.optionalRecord<TransitionSpec>("transition"),
                 in.optionalList<TextLayer>("texts", &jsonread::readRecord<TextLayer>)};
}

} // namespace slideengine
