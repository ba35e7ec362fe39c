// SPDX-License-Identifier: GPL-3.0-or-later
// The preview player as the model drives it. The engine's preview player stands
// behind it in the application; tests use a fake. Main thread only.
#pragma once

#include <functional>
#include <optional>

namespace velmora {

class Player {
  public:
    virtual ~Player() = default;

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

    // Called every 1/30 s on the main thread while an observer is set; an empty
    // function removes it. One observer at a time.
    virtual void setTimeObserver(std::function<void()> observer) = 0;
};

} // namespace velmora
