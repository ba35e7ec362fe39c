// SPDX-License-Identifier: GPL-3.0-or-later
// Work that must not block the main thread (folder listings, photo metadata,
// music measuring): it runs on the application's thread pool, and its result
// comes back to the main thread as a queued call that only hands it over.
#pragma once

#include <atomic>
#include <memory>
#include <utility>

#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

#include "app/model/Scheduler.h"

namespace velmora {

// The owner's handle of a cancellable job. Cancelling is a request the job reads
// when it can; destroying the handle cancels too, so dropping it is enough.
class BackgroundTask final : public Scheduler::Task {
  public:
    using Flag = std::shared_ptr<const std::atomic<bool>>;

    BackgroundTask() = default;
    ~BackgroundTask() override { cancel(); }
    BackgroundTask(const BackgroundTask&) = delete;
    BackgroundTask& operator=(const BackgroundTask&) = delete;

    void cancel() { m_cancelled->store(true); }
    // Shared with the job; readable from any thread, also after the handle is gone.
    Flag flag() const { return m_cancelled; }

  private:
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
};

// Runs work() on the global thread pool, then done(result) on the main thread,
// unless receiver (an object of the main thread) has been destroyed by then.
// work runs on another thread: it must capture only values it owns or that are
// thread-safe, and must not throw. Both are copied, so keep them copyable.
template <class Work, class Done> void runInBackground(QObject* receiver, Work work, Done done) {
    QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([guard, work = std::move(work), done = std::move(done)]() mutable {
        auto result = work();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done = std::move(done), result = std::move(result)]() mutable {
                if (guard) done(std::move(result));
            },
            Qt::QueuedConnection);
    });
}

} // namespace velmora
