// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/model/LayoutChoice.h"
#include "app/model/MotionChoice.h"
#include "engine/image/ImageInfo.h"
#include "engine/model/TextLayer.h"
#include "engine/model/TransitionKind.h"
#include "engine/util/Uuid.h"

namespace velmora {

// One entry of the timeline: a photo with the user's own settings for it. Every
// insertion makes a new id, so the same photo may stand in several items; id and
// info never change after the item is made.
struct SlideItem {
    slideengine::Uuid id;
    slideengine::ImageInfo info;
    // Hold in seconds; absent = the project's slide duration (or the fit-to-music hold).
    std::optional<double> duration;
    // Outgoing transition kind; absent = the kind the builder drew.
    std::optional<slideengine::TransitionKind> transition;
    // Outgoing transition seconds; absent = the builder's.
    std::optional<double> transitionDuration;
    MotionChoice motion = MotionChoice::automatic;
    LayoutChoice layout = LayoutChoice::automatic;
    // Drawn over the slide in this order.
    std::vector<slideengine::TextLayer> texts;

    // A new timeline entry for a photo: a fresh id and no settings of its own.
    static SlideItem make(const slideengine::ImageInfo& info);

    // The item has settings of its own (text layers do not count).
    bool hasOverrides() const;

    // Keys are the field names; absent optionals are left out, "texts" is always written.
    nlohmann::json toJson() const;
    // "id" and "info" are required; a wrong type or unknown case value fails the item.
    static SlideItem fromJson(const nlohmann::json& json);

    friend bool operator==(const SlideItem&, const SlideItem&) = default;
};

} // namespace velmora

template <> struct std::hash<velmora::SlideItem> {
    std::size_t operator()(const velmora::SlideItem& item) const noexcept;
};
