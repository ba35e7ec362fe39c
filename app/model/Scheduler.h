// SPDX-License-Identifier: GPL-3.0-or-later
// Delayed calls on the main thread: the model's waits (autosave, preview debounce,
// settle pauses) go through this so that tests can run them on a hand-stepped clock.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace velmora {

class Scheduler {
  public:
    // A pending call. Destroying the handle cancels the call: it never runs afterwards,
    // so an owner that drops its handle (or dies) is never called back.
    class Task {
      public:
        virtual ~Task() = default;
    };
    using Handle = std::unique_ptr<Task>;

    virtual ~Scheduler() = default;
    // Runs action once on the main thread after delay. The action may drop its own
    // handle or schedule further calls.
    [[nodiscard]] virtual Handle after(std::chrono::milliseconds delay, std::function<void()> action) = 0;
};

} // namespace velmora
