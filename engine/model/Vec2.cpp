// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Vec2.h"

#include "engine/model/JsonRead.h"

namespace slideengine {

// Writes a vector as a JSON object with x and y, and reads both numbers back.
nlohmann::json Vec2::toJson() const { return {{"x", x}, {"y", y}}; }

Vec2 Vec2::fromJson(const nlohmann::json& json) {
    jsonread::ObjectReader in(json);
    return Vec2{in.number("x"), in.number("y")};
}

} // namespace slideengine
