// SPDX-License-Identifier: GPL-3.0-or-later
// A fixed set of worker threads shared by every whole-frame operation. There is
// no global pool: whoever owns a renderer creates one and passes it down.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace slideengine {

class ThreadPool {
  public:
    // threadCount 0 means one per hardware thread. A pool of 1 runs everything
    // on the calling thread of parallelFor.
    explicit ThreadPool(unsigned threadCount = 0);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // Number of threads that take part in parallelFor (the workers plus the caller).
    unsigned size() const { return static_cast<unsigned>(m_workers.size()) + 1; }

    // Splits [0, count) into contiguous bands and calls fn(begin, end) for each,
    // returning when all are done. The caller works on bands too, so it is safe
    // to call from inside a task of this pool (it then runs on fewer threads,
    // never deadlocks). Bands are at least minBand long. fn must not throw.
    void parallelFor(int count, const std::function<void(int begin, int end)>& fn, int minBand = 1);

    // Runs a task on a worker. Band work of parallelFor is served first, so a
    // long task never holds up a frame. Tasks must not throw.
    void submit(std::function<void()> task);

  private:
    struct Bands;
    void workerLoop();

    std::vector<std::thread> m_workers;
    std::mutex m_mutex; // guards the two queues and m_stopping
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Bands>> m_bandQueue; // one entry per helper wanted
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
};

} // namespace slideengine
