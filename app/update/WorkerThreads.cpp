// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/WorkerThreads.h"

#include <pthread.h>

#include <algorithm>

namespace velmora {

// Gives each piece of work its own thread and a shared flag set when the work returns; start()
// joins the flagged threads, and the destructor blocks until the rest have finished too.
WorkerThreads::~WorkerThreads() {
    for (auto& worker : m_workers)
        worker.thread.join();
}

void WorkerThreads::start(const char* name, std::function<void()> work) {
    // Finished threads are joined here, so the list stays short.
    std::erase_if(m_workers, [](Worker& worker) {
        if (!worker.done->load()) return false;
        worker.thread.join();
        return true;
    });
    auto done = std::make_shared<std::atomic<bool>>(false);
    // The lambda holds name as a bare pointer, which must stay valid until the thread has read it.
    std::thread thread([name, work = std::move(work), done] {
        pthread_setname_np(pthread_self(), name);
        work();
        done->store(true);
    });
    m_workers.push_back({std::move(thread), std::move(done)});
}

} // namespace velmora
