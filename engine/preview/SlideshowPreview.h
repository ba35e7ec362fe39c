// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the live preview of a project: a player item whose frames are drawn
// on demand at a reduced size and whose sound is the composed music.
#pragma once

#include "engine/model/RenderSettings.h"

namespace slideengine {

class SlideshowPreview {
public:
    // Fits the long side into maxDimension, each side truncated and made even;
    // a size that already fits is kept as it is (odd sides included). No side
    // becomes smaller than 2, however thin the frame. Every other field is copied.
    static RenderSettings scaled(const RenderSettings& settings, int maxDimension);
};

} // namespace slideengine
