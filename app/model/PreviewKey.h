// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/model/AspectRatio.h"
#include "app/model/MusicOptions.h"
#include "app/model/SlideItem.h"
#include "engine/model/LogoOverlay.h"

namespace velmora {

// Exactly the state that changes what the live preview shows: when it changes,
// the preview is rebuilt. Export choices, the selection, the playhead and the
// interface state are deliberately not in it.
struct PreviewKey {
    std::vector<SlideItem> items;
    std::string presetID;
    AspectRatio aspect = AspectRatio::landscape;
    double slideDuration = 0;
    double transitionDuration = 0;
    bool fitMusic = false;
    std::optional<std::string> music;
    std::optional<double> musicDuration;
    MusicOptions musicOptions;
    std::uint64_t seed = 0;
    std::optional<slideengine::LogoOverlay> logo;

    friend bool operator==(const PreviewKey&, const PreviewKey&) = default;
};

} // namespace velmora

template <> struct std::hash<velmora::PreviewKey> {
    std::size_t operator()(const velmora::PreviewKey& key) const noexcept;
};
