// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions/RequestThreads.h"

#include <algorithm>

namespace velmora {

// Runs each piece of work on its own thread, paired with a flag that the thread sets last. start
// first joins the threads whose flag is set, while the destructor waits for all that remain,
// however long they take.
RequestThreads::~RequestThreads() {
    for (Running& running : m_threads)
        running.thread.join();
}

void RequestThreads::start(std::function<void()> work) {
    joinFinished();
    // Shared with the thread, since the Running entry moves about in the vector.
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([work = std::move(work), finished] {
        work();
        finished->store(true);
    });
    m_threads.push_back(Running{std::move(thread), std::move(finished)});
}

void RequestThreads::joinFinished() {
    auto done = std::stable_partition(m_threads.begin(), m_threads.end(),
                                      [](const Running& running) { return !running.finished->load(); });
    for (auto it = done; it != m_threads.end(); ++it)
        it->thread.join(); // returns at once: its work is over
    m_threads.erase(done, m_threads.end());
}

} // namespace velmora
