// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the live preview of a project: a player item whose frames are drawn
// on demand at a reduced size by a FrameRenderer of its own, and whose sound
// is the project's music as the export composes it.
#pragma once

#include <memory>

#include "engine/model/Project.h"
#include "engine/model/RenderSettings.h"
#include "engine/preview/PlayerItem.h"
#include "engine/render/core/Image.h"

namespace slideengine {

class SlideshowPreview {
  public:
    // Builds the item for a project with the settings scaled to maxDimension.
    // Blocks while it probes the music file: call it off the user interface's
    // thread. Throws SlideEngineError::noImages for a project without slides,
    // and the music's errors unchanged (noAudioTrack for a file without sound,
    // MediaError for one that cannot be read). Nothing is written to disk.
    static std::shared_ptr<PlayerItem> makePlayerItem(const Project& project, int maxDimension);

    // The still of an item at a time, exactly as the player would show it
    // there (black where a slide cannot be drawn), at the item's size. Any
    // thread; it waits while the item's renderer draws for the player.
    static Image8 posterFrame(const PlayerItem& item, double seconds);

    // Fits the long side into maxDimension, each side truncated and made even;
    // a size that already fits is kept as it is (odd sides included). No side
    // becomes smaller than 2, however thin the frame. Every other field is copied.
    static RenderSettings scaled(const RenderSettings& settings, int maxDimension);
};

} // namespace slideengine
