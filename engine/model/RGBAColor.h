// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>

namespace slideengine {

// sRGB components and straight alpha, nominally 0 to 1; not clamped here.
struct RGBAColor {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 0;

    static constexpr RGBAColor white() { return {1, 1, 1, 1}; }
    static constexpr RGBAColor black() { return {0, 0, 0, 1}; }
    static constexpr RGBAColor gold() { return {0.96, 0.8, 0.42, 1}; }
    static constexpr RGBAColor barDark() { return {0.05, 0.05, 0.08, 0.62}; }

    // All four keys are required; there is no default alpha.
    nlohmann::json toJson() const;
    static RGBAColor fromJson(const nlohmann::json& json);

    friend bool operator==(const RGBAColor&, const RGBAColor&) = default;
};

} // namespace slideengine

template <>
struct std::hash<slideengine::RGBAColor> {
    std::size_t operator()(const slideengine::RGBAColor& color) const noexcept;
};
