// SPDX-License-Identifier: GPL-3.0-or-later
// A clock and scheduler that move only when the test says so.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "app/model/Clock.h"
#include "app/model/Scheduler.h"

namespace velmora::test {

class ManualClock final : public Clock, public Scheduler {
  public:
    using Key = std::pair<TimePoint, std::uint64_t>;
    using Queue = std::map<Key, std::function<void()>>;

    ManualClock();

    TimePoint now() const override { return m_now; }
    QDateTime localNow() const override;
    Handle after(std::chrono::milliseconds delay, std::function<void()> action) override;

    // Moves time forward, running every call that falls due on the way in the order of
    // their due times (then of scheduling), with the clock set to each due time.
    void advance(std::chrono::milliseconds by);
    // The wall-clock time that corresponds to now.
    void setLocalNow(const QDateTime& when);
    int pendingCount() const { return static_cast<int>(m_queue->size()); }

  private:
    TimePoint m_now;
    TimePoint m_localBase;
    QDateTime m_localAtBase;
    std::uint64_t m_sequence = 0;
    // Shared with the handles, which erase their own entry when they die.
    std::shared_ptr<Queue> m_queue = std::make_shared<Queue>();
};

} // namespace velmora::test
