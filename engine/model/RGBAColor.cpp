// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/RGBAColor.h"

#include "engine/model/HashCombine.h"
#include "engine/model/JsonRead.h"

namespace slideengine {

// Converts a colour to and from a JSON object with four numbers, and hashes it so that it can key
// unordered containers.
nlohmann::json RGBAColor::toJson() const { return {{"r", r}, {"g", g}, {"b", b}, {"a", a}}; }

RGBAColor RGBAColor::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    return RGBAColor{in.number("r"), in.number("g"), in.number("b"), in.number("a")};
}

} // namespace slideengine

std::size_t std::hash<slideengine::RGBAColor>::operator()(const slideengine::RGBAColor& color) const noexcept {
    std::size_t seed = 0;
    // Uses the same four components that operator== compares, so the two must change together.
    slideengine::hashCombine(seed, color.r, color.g, color.b, color.a);
    return seed;
}
