// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/KenBurns.h"

#include "engine/model/JsonRead.h"

namespace slideengine {

// Converts a zoom-and-pan record to and from JSON under the same four keys, all required when
// reading, so the struct's member defaults never fill a gap.
nlohmann::json KenBurns::toJson() const {
    return {{"startScale", startScale}, {"endScale", endScale}, {"startPan", startPan.toJson()},
            {"endPan", endPan.toJson()}};
}

KenBurns KenBurns::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    return KenBurns{in.number("startScale"), in.number("endScale"), in.record<Vec2>("startPan"),
                    in.record<Vec2>("endPan")};
}

} // namespace slideengine
