// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Preset.h"

#include "engine/model/JsonRead.h"

#include <algorithm>

namespace slideengine {

namespace {

using K = TransitionKind;

// Holds the built-in styles in one table that the accessors, all() and named() copy from.
// Positions matter: the accessors fetch by index and all() keeps this order, so inserting or
// moving a row means renumbering them. Each row is filled by position, in the member order of
// Preset, so two swapped numbers would still compile. The random row takes its kinds from
// allTransitionKinds, so a kind added there joins it without an edit here.
const std::vector<Preset>& builtIns() {
    // A function-local static: built once, on first use, safely across threads.
    static const std::vector<Preset> presets{
        {"wedding", "Cưới", {K::dissolve, K::fadeThroughBlack, K::blurDissolve, K::zoomCrossfade}, 5.0, 1.5, 1.08,
         1.04, 0.4, 1.25},
        {"yearbook",
         "Kỷ yếu",
         {K::pushLeft, K::pushRight, K::pushUp, K::pushDown, K::slideLeft, K::slideRight, K::dissolve,
          K::zoomCrossfade, K::swipe, K::barsSwipe},
         3.5, 0.9, 1.12, 1.06, 0.6, 1.25},
        {"travel",
         "Du lịch",
         {K::pushLeft, K::pushRight, K::pushUp, K::pushDown, K::zoomCrossfade, K::blurDissolve, K::swipe,
          K::pageCurl, K::dissolve, K::ripple},
         4.0, 1.0, 1.15, 1.06, 0.7, 1.25},
        {"event",
         "Sự kiện",
         {K::dissolve, K::pushLeft, K::pushRight, K::slideLeft, K::slideRight, K::zoomCrossfade, K::flash,
          K::blurDissolve, K::barsSwipe},
         3.5, 0.8, 1.1, 1.06, 0.5, 1.25},
        {"classic",
         "Classic",
         {K::dissolve, K::fadeThroughBlack, K::blurDissolve, K::zoomCrossfade, K::pushLeft, K::pushRight},
         4.0, 1.2, 1.1, 1.06, 0.5, 1.25},
        {"random", "Ngẫu nhiên", {allTransitionKinds.begin(), allTransitionKinds.end()}, 4.0, 1.0, 1.12, 1.06, 0.6,
         1.25},
    };
    return presets;
}

// Lower-cases the way full Unicode case mapping would, as far as it matters for
// matching the ASCII ids: ASCII letters fold, and KELVIN SIGN (U+212A) folds to
// 'k'. Every other non-ASCII character lower-cases to something non-ASCII, so
// the text can match no id; that gives nothing.
std::optional<std::string> lowerCasedAscii(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            // In UTF-8 a byte below 0x80 is a whole ASCII character, so folding byte by byte
            // cannot split a longer one.
            out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c));
        } else if (text.substr(i, 3) == "\xE2\x84\xAA") {
            // Three input bytes become one output byte: the step of 2 and the loop's own increment
            // pass over the whole sign. Near the end of the text substr yields fewer bytes, which
            // then do not match.
            out.push_back('k');
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

// The index must match the row in builtIns(); wedding is row 0 and random row 5. Returning by
// value lets a caller change its copy without touching the shared table.
Preset Preset::wedding() { return builtIns()[0]; }
Preset Preset::yearbook() { return builtIns()[1]; }
Preset Preset::travel() { return builtIns()[2]; }
Preset Preset::event() { return builtIns()[3]; }
Preset Preset::classic() { return builtIns()[4]; }
Preset Preset::random() { return builtIns()[5]; }
std::vector<Preset> Preset::all() { return builtIns(); }

// Compares ids exactly after folding: "TRAVEL" becomes "travel" and matches, while " travel" keeps
// its space and does not. Empty text folds to an empty string, which equals no id.
std::optional<Preset> Preset::named(std::string_view text) {
    auto lowered = lowerCasedAscii(text);
    if (!lowered) return std::nullopt;
    for (const auto& preset : builtIns())
        if (preset.id == *lowered) return preset;
    return std::nullopt;
}

// Transition kinds are written by name and in list order, repeats included, because order and
// repeats both affect the builder's choice.
nlohmann::json Preset::toJson() const {
    nlohmann::json kinds = nlohmann::json::array();
    for (auto kind : transitions) kinds.push_back(std::string(rawValue(kind)));
    return {{"id", id},
            {"name", name},
            {"transitions", std::move(kinds)},
            {"slideDuration", slideDuration},
            {"transitionDuration", transitionDuration},
            {"zoomMax", zoomMax},
            {"fitZoomMax", fitZoomMax},
            {"panAmount", panAmount},
            {"fillThreshold", fillThreshold}};
}

Preset Preset::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // Adapts the enum reader to the element callback of list(); the path passed through lets an
    // error point at the element concerned.
    auto readKind = [](const nlohmann::json& value, const std::string& path) {
        return jsonread::readEnum(value, path, &transitionKindFromRawValue);
    };
    return Preset{in.string("id"),
                  in.string("name"),
                  in.list<TransitionKind>("transitions", readKind),
                  in.number("slideDuration"),
                  in.number("transitionDuration"),
                  in.number("zoomMax"),
                  in.number("fitZoomMax"),
                  in.number("panAmount"),
                  in.number("fillThreshold")};
}

} // namespace slideengine
