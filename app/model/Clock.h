// SPDX-License-Identifier: GPL-3.0-or-later
// The model's sources of time, injected so that tests can step them by hand.
#pragma once

#include <chrono>

#include <QDateTime>

namespace velmora {

class Clock {
  public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~Clock() = default;
    // Monotonic time for intervals (undo coalescing, elapsed export time): a clock
    // stepped backwards by the user must not merge every edit into one step.
    virtual TimePoint now() const = 0;
    // Local wall-clock time, only for naming files by date.
    virtual QDateTime localNow() const = 0;
};

class SystemClock final : public Clock {
  public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    QDateTime localNow() const override { return QDateTime::currentDateTime(); }
};

} // namespace velmora
