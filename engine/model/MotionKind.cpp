// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/MotionKind.h"

#include "engine/model/JsonRead.h"

namespace slideengine {

nlohmann::json MotionKind::toJson() const {
    if (!m_kenBurns) return {{"none", nlohmann::json::object()}};
    return {{"kenBurns", {{"_0", m_kenBurns->toJson()}}}};
}

MotionKind MotionKind::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    // Only the two case names count; other keys are ignored. A null value counts
    // as present here: the case is named, and then fails as "expected an object".
    bool hasNone = json.contains("none");
    bool hasKenBurns = json.contains("kenBurns");
    if (hasNone == hasKenBurns) throw ModelDecodeError("", "Invalid number of keys found, expected one.");
    if (hasNone) {
        if (!json["none"].is_object()) throw ModelDecodeError("none", "expected an object");
        return none();
    }
    return jsonread::nested("kenBurns", [&] {
        jsonread::ObjectReader payload(json["kenBurns"]);
        return kenBurns(payload.record<KenBurns>("_0"));
    });
}

} // namespace slideengine
