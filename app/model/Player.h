// SPDX-License-Identifier: GPL-3.0-or-later
// The preview player as the model drives it. The engine's preview player stands
// behind it in the application; tests use a fake. Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include <QImage>
#include <QSize>

#include "engine/model/Project.h"
#include "engine/preview/PlayerItem.h"

namespace velmora {

class Player {
  public:
    using Item = std::shared_ptr<const slideengine::PlayerItem>;
    // Exactly one of the two is set.
    using ItemReady = std::function<void(Item item, std::exception_ptr error)>;
    // A null image when no still could be made.
    using PosterReady = std::function<void(QImage poster)>;

    virtual ~Player() = default;

    // Builds the playable preview of a project, its long side fitted into maxDimension,
    // off the main thread; ready runs once on the main thread, unless the player is
    // destroyed first. Builds are not cancelled: the caller drops results it no longer wants.
    virtual void makeItem(slideengine::Project project, int maxDimension, ItemReady ready) = 0;
    // The still an item shows at a time, fitted into box (never enlarged), made off the
    // main thread; ready runs once on the main thread, unless the player is destroyed first.
    virtual void makePoster(Item item, double seconds, QSize box, PosterReady ready) = 0;
    // Puts an item in place of the current one: the time goes to 0, the rate is kept.
    virtual void replaceItem(Item item) = 0;

    virtual bool hasItem() const = 0;
    // Removes the current item; the player shows nothing until it gets a new one.
    virtual void clearItem() = 0;

    // Playback rate: 0 when paused, above 0 while playing.
    virtual double rate() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;

    // The playhead in seconds, or nothing while the player has no valid time.
    virtual std::optional<double> currentTime() const = 0;
    // Seeks exactly (no tolerance) to a time in seconds; done, when given, runs on the
    // main thread once the seek has finished or was interrupted.
    virtual void seek(double seconds, std::function<void()> done = {}) = 0;

    // Called on the main thread every 1/30 s while playing, and once after every play,
    // pause, seek, end of playback or change of item; an empty function removes it. One
    // observer at a time.
    virtual void setTimeObserver(std::function<void()> observer) = 0;
};

} // namespace velmora
