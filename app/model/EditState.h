// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/model/AspectRatio.h"
#include "app/model/ExportQuality.h"
#include "app/model/MusicOptions.h"
#include "app/model/SlideItem.h"
#include "engine/model/LogoOverlay.h"
#include "engine/model/VideoCodec.h"

namespace velmora {

// The undoable and saved part of the application state. Each field mirrors the
// model property of the same name; an undo step is a whole copy of it.
struct EditState {
    std::vector<SlideItem> items;
    std::string presetID;
    AspectRatio aspect = AspectRatio::landscape;
    double slideDuration = 0;
    double transitionDuration = 0;
    bool fitMusic = false;
    std::optional<std::string> musicURL;
    std::uint64_t seed = 0;
    ExportQuality exportQuality = ExportQuality::hd;
    slideengine::VideoCodec codec = slideengine::VideoCodec::h264;
    std::optional<slideengine::LogoOverlay> logo;
    MusicOptions musicOptions;
    std::int64_t exportFPS = 30;
    double exportRate = 1.0;

    // Keys are the field names; absent optionals are left out.
    nlohmann::json toJson() const;
    // Checks every type. "musicOptions", "exportFPS" and "exportRate" may be missing; a frame
    // rate or bit rate multiplier the export could not run with is refused here, so such a
    // state never reaches the encoder.
    static EditState fromJson(const nlohmann::json& json);

    friend bool operator==(const EditState&, const EditState&) = default;
};

} // namespace velmora
