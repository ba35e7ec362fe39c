// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/model/LayoutMode.h"
#include "engine/model/MotionKind.h"
#include "engine/model/TextLayer.h"
#include "engine/model/TransitionSpec.h"
#include "engine/util/Uuid.h"

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace slideengine {

// One photo of the slideshow, identified by id.
struct Slide {
    Uuid id;
    // Absolute file URL string of the photo.
    std::string imageURL;
    // Hold time in seconds; the timeline raises it to at least 0.01.
    double duration = 0;
    LayoutMode layout = LayoutMode::fill;
    MotionKind motion;
    // The outgoing transition; the last slide's is ignored by the timeline.
    std::optional<TransitionSpec> transition;
    // Drawn in this order.
    std::vector<TextLayer> texts;

    nlohmann::json toJson() const;
    static Slide fromJson(const nlohmann::json& json);

    friend bool operator==(const Slide&, const Slide&) = default;
};

} // namespace slideengine
