// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ThreadPool.h"

#include <algorithm>
#include <atomic>

namespace slideengine {

// One parallelFor call. Helpers and the caller claim bands through next; the
// caller waits until done reaches the band count. Helpers that arrive after all
// bands are claimed return at once, so a late helper costs nothing.
struct ThreadPool::Bands {
    // Borrowed from the caller of parallelFor, so it may be called only for a claimed band: the
    // caller cannot return before that band is counted in done.
    const std::function<void(int, int)>* fn = nullptr;
    int count = 0;
    int bandCount = 0;
    std::atomic<int> next{0};
    std::atomic<int> done{0};
    std::mutex mutex;
    std::condition_variable finished;

    void run() {
        int finishedHere = 0;
        for (;;) {
            const int band = next.fetch_add(1, std::memory_order_relaxed);
            if (band >= bandCount) break;
            // Neighbouring bands share a boundary formula, so they leave no gap or overlap: count
            // 10 in 4 bands gives 0-2, 2-5, 5-7 and 7-10. The product is 64-bit because count *
            // band can overflow an int.
            const int begin = static_cast<int>(static_cast<long long>(count) * band / bandCount);
            const int end = static_cast<int>(static_cast<long long>(count) * (band + 1) / bandCount);
            (*fn)(begin, end);
            ++finishedHere;
        }
        // fetch_add returns the old value, so just one thread sees the total reach bandCount and
        // wakes the caller.
        if (finishedHere > 0 &&
            done.fetch_add(finishedHere, std::memory_order_acq_rel) + finishedHere == bandCount) {
            // Taking the mutex keeps the notification from falling between the caller's check of
            // done and its going to sleep, where it would be lost.
            std::lock_guard lock(mutex);
            finished.notify_all();
        }
    }
};

ThreadPool::ThreadPool(unsigned threadCount) {
    // hardware_concurrency may return 0, which would make threadCount - 1 wrap around below.
    if (threadCount == 0) threadCount = std::max(1u, std::thread::hardware_concurrency());
    m_workers.reserve(threadCount - 1);
    for (unsigned i = 1; i < threadCount; ++i)
        m_workers.emplace_back([this] { workerLoop(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    for (auto& worker : m_workers)
        worker.join();
}

void ThreadPool::workerLoop() {
    for (;;) {
        std::shared_ptr<Bands> bands;
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            // Stopping alone does not end a worker: both queues are drained first, so the
            // destructor waits for queued tasks.
            m_wake.wait(lock, [this] { return m_stopping || !m_bandQueue.empty() || !m_tasks.empty(); });
            if (!m_bandQueue.empty()) {
                bands = std::move(m_bandQueue.front());
                m_bandQueue.pop_front();
            } else if (!m_tasks.empty()) {
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            } else {
                return; // stopping with nothing left
            }
        }
        if (bands)
            bands->run();
        else
            task();
    }
}

void ThreadPool::parallelFor(int count, const std::function<void(int, int)>& fn, int minBand) {
    if (count <= 0) return;
    minBand = std::max(1, minBand);
    // With size 4, count 100 and minBand 8, 100 / 8 = 12 bands, under the cap of 16.
    const int threads = static_cast<int>(size());
    // A few bands per thread evens out uneven rows without much overhead.
    const int bandCount = std::clamp(count / minBand, 1, threads * 4);
    if (bandCount == 1 || m_workers.empty()) {
        fn(0, count);
        return;
    }
    // Shared ownership lets a helper that wakes after this call has returned still read next and
    // bandCount.
    auto bands = std::make_shared<Bands>();
    bands->fn = &fn;
    bands->count = count;
    bands->bandCount = bandCount;
    // The caller takes part itself, so 12 bands on 3 workers queue 3 entries and 2 bands only 1.
    const int helpers = std::min(bandCount - 1, static_cast<int>(m_workers.size()));
    {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < helpers; ++i)
            m_bandQueue.push_back(bands);
    }
    if (helpers == 1)
        m_wake.notify_one();
    else
        m_wake.notify_all();
    bands->run();
    // Running out of bands to claim is not the end: helpers may still be inside fn.
    std::unique_lock lock(bands->mutex);
    bands->finished.wait(lock, [&] { return bands->done.load(std::memory_order_acquire) == bandCount; });
}

void ThreadPool::submit(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }
    m_wake.notify_one();
}

} // namespace slideengine
