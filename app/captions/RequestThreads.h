// SPDX-License-Identifier: GPL-3.0-or-later
// Threads of their own for requests that may block for minutes (a local model
// writing its answer), kept off the application's thread pool so they never hold
// up folder listings or music analysis. Finished threads are joined at the next
// start; the destructor joins the rest, so cancel their work first.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace velmora {

class RequestThreads {
  public:
    RequestThreads() = default;
    ~RequestThreads();
    RequestThreads(const RequestThreads&) = delete;
    RequestThreads& operator=(const RequestThreads&) = delete;

    // work must not throw.
    void start(std::function<void()> work);
    // Threads started and not yet joined, finished or not.
    std::size_t count() const { return m_threads.size(); }

  private:
    struct Running {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    void joinFinished();

    std::vector<Running> m_threads; // touched only by the owner's thread
};

} // namespace velmora
