// SPDX-License-Identifier: GPL-3.0-or-later
// Threads of the updater's own, one per blocking step (a download, an install),
// so that a long download never holds a thread of the shared pool. Used from one
// thread; the destructor waits for every thread it started.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace velmora {

class WorkerThreads {
  public:
    WorkerThreads() = default;
    ~WorkerThreads();
    WorkerThreads(const WorkerThreads&) = delete;
    WorkerThreads& operator=(const WorkerThreads&) = delete;

    // Runs work on a new thread named name (at most 15 characters); work must not throw.
    void start(const char* name, std::function<void()> work);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> m_workers;
};

} // namespace velmora
