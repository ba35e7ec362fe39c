// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/Vec2.h"

#include <algorithm>
#include <nlohmann/json_fwd.hpp>

namespace slideengine {

// A slow zoom and pan across one slide's visible span.
struct KenBurns {
    double startScale = 1;
    double endScale = 1;
    Vec2 startPan;
    Vec2 endPan;

    // The larger scale, but at least 1.
    double maxScale() const { return std::max({startScale, endScale, 1.0}); }
    // Equal scales count as zoom in.
    bool isZoomIn() const { return startScale <= endScale; }

    nlohmann::json toJson() const;
    static KenBurns fromJson(const nlohmann::json& json);

    friend bool operator==(const KenBurns&, const KenBurns&) = default;
};

} // namespace slideengine
