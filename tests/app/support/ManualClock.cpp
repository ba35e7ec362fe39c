// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/ManualClock.h"

namespace velmora::test {

namespace {

// Keeps the scheduled calls in a map sorted by due time and then by sequence number, and runs them
// only inside advance(). Destroying a handle erases its entry, which cancels a call still pending.
// The handle holds the queue weakly, so it may outlive the clock. localNow() adds the time passed
// since the last base to a wall-clock start.
class ManualTask final : public Scheduler::Task {
  public:
    ManualTask(std::weak_ptr<ManualClock::Queue> queue, ManualClock::Key key)
        : m_queue(std::move(queue)), m_key(key) {}
    ~ManualTask() override {
        if (const auto queue = m_queue.lock()) queue->erase(m_key);
    }

  private:
    std::weak_ptr<ManualClock::Queue> m_queue;
    ManualClock::Key m_key;
};

} // namespace

// Far from the epoch, so that a test can subtract any interval it likes.
ManualClock::ManualClock()
    : m_now(TimePoint{} + std::chrono::hours(1000)), m_localBase(m_now),
      m_localAtBase(QDateTime(QDate(2026, 5, 17), QTime(9, 30, 0))) {}

QDateTime ManualClock::localNow() const {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_now - m_localBase);
    return m_localAtBase.addMSecs(elapsed.count());
}

void ManualClock::setLocalNow(const QDateTime& when) {
    m_localBase = m_now;
    m_localAtBase = when;
}

Scheduler::Handle ManualClock::after(std::chrono::milliseconds delay, std::function<void()> action) {
    const Key key{m_now + delay, m_sequence++};
    m_queue->emplace(key, std::move(action));
    return std::make_unique<ManualTask>(m_queue, key);
}

void ManualClock::advance(std::chrono::milliseconds by) {
    const TimePoint target = m_now + by;
    while (!m_queue->empty() && m_queue->begin()->first.first <= target) {
        // Taken out before it runs, so the action may drop its own handle or schedule more calls.
        // Those due by the target still run in this advance.
        auto node = m_queue->extract(m_queue->begin());
        m_now = node.key().first;
        node.mapped()();
    }
    m_now = target;
}

} // namespace velmora::test
