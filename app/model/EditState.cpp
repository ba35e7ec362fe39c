// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/EditState.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/model/JsonRead.h"

namespace velmora {

using nlohmann::json;
namespace jsonread = slideengine::jsonread;

namespace {

// The export accepts these; anything else would divide by zero or ask the
// encoder for an impossible rate.
constexpr std::int64_t kMaxExportFPS = 240;
// The bound itself passes: 100.0 is accepted, 100.5 is refused. The refusal text in fromJson()
// spells out the 100 by hand, so the two change together.
constexpr double kMaxExportRate = 100.0;

} // namespace

// The keys written here are the ones fromJson() looks up by name; a key renamed on one side alone
// no longer round-trips.
json EditState::toJson() const {
    json out = json::object();
    json list = json::array();
    for (const auto& item : items)
        list.push_back(item.toJson());
    out["items"] = std::move(list);
    out["presetID"] = presetID;
    out["aspect"] = std::string(rawValue(aspect));
    out["slideDuration"] = slideDuration;
    out["transitionDuration"] = transitionDuration;
    out["fitMusic"] = fitMusic;
    // Music and no music differ by the presence of the key, which fromJson() tests before it reads
    // the URL.
    if (musicURL) out["musicURL"] = *musicURL;
    out["seed"] = seed;
    out["exportQuality"] = std::string(rawValue(exportQuality));
    out["codec"] = std::string(slideengine::rawValue(codec));
    if (logo) out["logo"] = logo->toJson();
    out["musicOptions"] = musicOptions.toJson();
    out["exportFPS"] = exportFPS;
    out["exportRate"] = exportRate;
    return out;
}

// Fills a fresh state and throws before returning it, so a caller never receives a half-read one.
EditState EditState::fromJson(const json& in) {
    const jsonread::ObjectReader reader(in);
    EditState state;
    state.items = reader.list<SlideItem>("items", &jsonread::readRecord<SlideItem>);
    state.presetID = reader.string("presetID");
    state.aspect = reader.enumeration("aspect", &aspectRatioFromRawValue);
    state.slideDuration = reader.number("slideDuration");
    state.transitionDuration = reader.number("transitionDuration");
    state.fitMusic = reader.boolean("fitMusic");
    if (reader.find("musicURL")) state.musicURL = reader.url("musicURL");
    state.seed = reader.uint64("seed");
    state.exportQuality = reader.enumeration("exportQuality", &exportQualityFromRawValue);
    state.codec = reader.enumeration("codec", &slideengine::videoCodecFromRawValue);
    state.logo = reader.optionalRecord<slideengine::LogoOverlay>("logo");
    // Without the record, the options keep the defaults they were constructed with.
    if (const auto options = reader.optionalRecord<MusicOptions>("musicOptions"))
        state.musicOptions = *options;
    // These fallbacks, 30 and 1.0, equal the member initialisers in the header, so a state saved
    // without the keys reads like a new one.
    state.exportFPS = reader.optionalInt64("exportFPS").value_or(30);
    state.exportRate = reader.number("exportRate", 1.0);
    // Checked while still signed 64-bit, so zero and negative rates are caught too: 1 and 240
    // pass, 0 and 241 throw.
    if (state.exportFPS < 1 || state.exportFPS > kMaxExportFPS)
        throw slideengine::ModelDecodeError("exportFPS", "frame rate " + std::to_string(state.exportFPS) +
                                                             " is outside 1 to " +
                                                             std::to_string(kMaxExportFPS));
    // The negated test also refuses NaN: NaN > 0 is false, so the negation throws, whereas a plain
    // "<= 0" would let it through.
    if (!(state.exportRate > 0) || state.exportRate > kMaxExportRate)
        throw slideengine::ModelDecodeError(
            "exportRate", "bit rate multiplier " + std::to_string(state.exportRate) + " is outside (0, 100]");
    return state;
}

} // namespace velmora
