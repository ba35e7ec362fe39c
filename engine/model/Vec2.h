// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <nlohmann/json_fwd.hpp>

namespace slideengine {

// A pan offset of the camera motion; the unit is set by the slide framing.
struct Vec2 {
    double x = 0;
    double y = 0;

    static constexpr Vec2 zero() { return Vec2{0, 0}; }
    // self + t * (other - self) per component; t is not clamped.
    Vec2 lerp(const Vec2& to, double t) const { return Vec2{x + t * (to.x - x), y + t * (to.y - y)}; }

    nlohmann::json toJson() const;
    static Vec2 fromJson(const nlohmann::json& json);

    friend bool operator==(const Vec2&, const Vec2&) = default;
};

} // namespace slideengine
