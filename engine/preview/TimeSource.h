// SPDX-License-Identifier: GPL-3.0-or-later
// Monotonic time for the player, and the waiting that goes with it, behind an
// interface so tests can drive the player with a clock they move by hand.
#pragma once

#include <condition_variable>
#include <mutex>

namespace slideengine {

class TimeSource {
  public:
    virtual ~TimeSource() = default;
    virtual double nowSeconds() const = 0;
    // Waits on cv (whose mutex lock holds) until notified, until nowSeconds()
    // reaches deadlineSeconds, or spuriously; the caller re-checks its state.
    virtual void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                           double deadlineSeconds) = 0;
};

// std::chrono::steady_clock.
class SteadyTimeSource final : public TimeSource {
  public:
    double nowSeconds() const override;
    void waitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                   double deadlineSeconds) override;
};

} // namespace slideengine
