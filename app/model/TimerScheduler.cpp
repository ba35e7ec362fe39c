// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/TimerScheduler.h"

#include <QTimer>

namespace velmora {

namespace {

struct Pending {
    std::function<void()> action;
};

// The handle owns the pending action; the timer holds it weakly. Nothing is deleted
// from inside the timer's own signal, whatever the action does with its handle.
class TimerTask final : public Scheduler::Task {
  public:
    explicit TimerTask(std::shared_ptr<Pending> pending) : m_pending(std::move(pending)) {}

  private:
    std::shared_ptr<Pending> m_pending;
};

} // namespace

TimerScheduler::TimerScheduler(QObject* parent) : QObject(parent) {}

Scheduler::Handle TimerScheduler::after(std::chrono::milliseconds delay, std::function<void()> action) {
    auto pending = std::make_shared<Pending>(Pending{std::move(action)});
    std::weak_ptr<Pending> weak = pending;
    QTimer::singleShot(delay, Qt::PreciseTimer, this, [weak] {
        const auto alive = weak.lock();
        if (!alive || !alive->action) return;
        // Keep the action alive while it runs even if it drops its own handle.
        auto action = std::move(alive->action);
        action();
    });
    return std::make_unique<TimerTask>(std::move(pending));
}

} // namespace velmora
