// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's frame compositor: one serial worker draws frame requests in the
// order they arrive. A cancellation bumps the generation; every request that was
// submitted before it is then finished as cancelled without drawing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/preview/FrameSource.h"
#include "engine/render/core/Image.h"

namespace slideengine {

struct FrameResult {
    enum class Status { drawn, cancelled, failed };
    Status status = Status::cancelled;
    double seconds = 0;                  // the time actually drawn
    std::shared_ptr<const Image8> image; // set when drawn
    std::exception_ptr error;            // set when failed
};

struct FrameRequest {
    std::shared_ptr<FrameSource> source; // what to draw from; none fails the request
    double compositionSeconds = 0;
    // Called exactly once, on the worker thread. It must not block.
    std::function<void(FrameResult)> finish;
};

class SlideshowCompositor {
  public:
    static constexpr const char* queueLabel = "velmora.preview.compositor";

    SlideshowCompositor();
    // Finishes what is still queued as cancelled and joins the worker.
    ~SlideshowCompositor();
    SlideshowCompositor(const SlideshowCompositor&) = delete;
    SlideshowCompositor& operator=(const SlideshowCompositor&) = delete;

    // Any thread. The request is finished later on the worker.
    void startRequest(FrameRequest request);
    // Any thread. Requests submitted before this call are finished as cancelled
    // when their turn comes; later ones are drawn. A frame already being drawn
    // is finished normally.
    void cancelAllPendingVideoCompositionRequests();

    // Draws on the calling thread as the worker would: at drawTime(), black
    // when the source fails. Always drawn.
    static FrameResult drawNow(FrameSource& source, double compositionSeconds);

    // The time a request draws: never later than 1 ms before the end, never
    // before 0; a time that is not a number counts as 0.
    static double drawTime(double compositionSeconds, double totalSeconds);

  private:
    struct Queued {
        FrameRequest request;
        std::int64_t generation;
    };

    void run();

    // The generation only grows; atomic, read at submission and again on the worker.
    std::atomic<std::int64_t> m_generation{0};

    std::mutex m_queueLock;
    std::condition_variable m_queueReady;
    std::deque<Queued> m_queue; // guarded by m_queueLock
    bool m_stopping = false;    // guarded by m_queueLock

    std::thread m_worker; // last: started after everything above exists
};

} // namespace slideengine
