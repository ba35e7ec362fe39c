// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/TransitionSpec.h"

#include "engine/model/JsonRead.h"

namespace slideengine {

// Turns a transition into a JSON object with kind, duration and variant, and back. The kind
// travels as its name, so rawValue and transitionKindFromRawValue must stay inverse.
nlohmann::json TransitionSpec::toJson() const {
    return {{"kind", std::string(rawValue(kind))}, {"duration", duration}, {"variant", variant}};
}

TransitionSpec TransitionSpec::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    return TransitionSpec{in.enumeration("kind", &transitionKindFromRawValue), in.number("duration"),
                          in.uint32("variant")};
}

} // namespace slideengine
