// SPDX-License-Identifier: GPL-3.0-or-later
// A slide ready to be framed: its photo resampled once to the largest size its
// camera motion needs, and for the fit layout its blurred backdrop. Shared, and
// never changed once built (it is handed around as shared_ptr<const ...>).
#pragma once

#include "engine/model/LayoutMode.h"
#include "engine/render/core/Image.h"

#include <optional>

namespace slideengine {

struct PreparedSlide {
    // Always fill or fitBlurredBackground, never automatic.
    LayoutMode layout = LayoutMode::fill;
    // The photo, sRGB; its extent starts at (0, 0).
    Image8 main;
    // 1.05 times the frame in each direction; present exactly for fitBlurredBackground.
    std::optional<Image8> background;
    // Every pixel of main (and of the backdrop) has full alpha: framing can then
    // skip compositing over black where the photo covers the frame.
    bool opaque = false;
};

} // namespace slideengine
