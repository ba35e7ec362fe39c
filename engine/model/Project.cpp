// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Project.h"

#include "engine/model/JsonRead.h"
#include "engine/model/Timeline.h"

namespace slideengine {

// Converts a project to and from JSON and works out its length. The length comes from a Timeline
// built on each call, so it follows edits to the slides but is not cached. Nested records convert
// through their own toJson and fromJson.
double Project::totalDuration() const { return Timeline(slides).totalDuration(); }

nlohmann::json Project::toJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& slide : slides) list.push_back(slide.toJson());
    nlohmann::json json{{"formatVersion", formatVersion}, {"name", name},
                        {"presetID", presetID},           {"seed", seed},
                        {"settings", settings.toJson()},  {"slides", std::move(list)}};
    // An unset music or logo leaves its key out instead of writing null.
    if (music) json["music"] = music->toJson();
    if (logo) json["logo"] = logo->toJson();
    return json;
}

Project Project::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // Values go in by position, so this order must follow the struct's members. The seed is read
    // unsigned because values above 9223372036854775807 would not fit int64.
    return Project{in.int64("formatVersion"),
                   in.string("name"),
                   in.string("presetID"),
                   in.uint64("seed"),
                   in.record<RenderSettings>("settings"),
                   in.list<Slide>("slides", &jsonread::readRecord<Slide>),
                   in.optionalRecord<MusicTrack>("music"),
                   in.optionalRecord<LogoOverlay>("logo")};
}

} // namespace slideengine
