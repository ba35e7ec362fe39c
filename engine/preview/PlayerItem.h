// SPDX-License-Identifier: GPL-3.0-or-later
// One playable preview: the frames to draw, the music to hear, and the length.
// Built by SlideshowPreview::makePlayerItem for every rebuild of the preview.
#pragma once

#include <memory>

#include "engine/preview/AudioSource.h"
#include "engine/preview/FrameSource.h"

namespace slideengine {

struct PlayerItem {
    std::shared_ptr<FrameSource> video; // the renderer at the preview size
    std::shared_ptr<AudioSource> music; // none when the project has no music
    double durationSeconds = 0;         // the timeline's total
    int framesPerSecond = 30;

    int width() const { return video ? video->width() : 0; }
    int height() const { return video ? video->height() : 0; }
};

} // namespace slideengine
