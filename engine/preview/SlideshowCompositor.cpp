// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowCompositor.h"

#include <algorithm>
#include <cmath>
#include <pthread.h>
#include <string>

#include "engine/SlideEngineError.h"

namespace slideengine {

namespace {

// What a frame that cannot be drawn shows: opaque black.
Image8 blackImage(int width, int height) {
    Image8 out(std::max(width, 0), std::max(height, 0));
    for (size_t i = 3; i < out.pixels.size(); i += 4)
        out.pixels[i] = 255;
    return out;
}

} // namespace

SlideshowCompositor::SlideshowCompositor() : m_worker([this] { run(); }) {}

SlideshowCompositor::~SlideshowCompositor() {
    {
        // Set under the lock because the worker tests the flag under it: a change between its test
        // and its sleep would lose the wake-up, and join() would wait forever.
        std::lock_guard lock(m_queueLock);
        m_stopping = true;
    }
    m_queueReady.notify_all();
    m_worker.join();
}

void SlideshowCompositor::startRequest(FrameRequest request) {
    // Read before queueing, so a cancellation that slips in between here and the push still
    // catches this request.
    const std::int64_t generation = m_generation.load();
    {
        std::lock_guard lock(m_queueLock);
        m_queue.push_back({std::move(request), generation});
    }
    m_queueReady.notify_one();
}

void SlideshowCompositor::cancelAllPendingVideoCompositionRequests() {
    // The queue itself is left alone: the worker notices the old generation when it takes a
    // request out, so finish runs on its thread and not on the caller's.
    m_generation.fetch_add(1);
}

double SlideshowCompositor::drawTime(double compositionSeconds, double totalSeconds) {
    const double s = std::isnan(compositionSeconds) ? 0.0 : compositionSeconds;
    // With a total of 10 s, a request for 12 draws 9.999 and one for -1 draws 0. Not-a-number is
    // replaced first, because the comparisons in max and min would turn it into the upper limit.
    return std::min(std::max(totalSeconds - 0.001, 0.0), std::max(s, 0.0));
}

void SlideshowCompositor::run() {
    // Linux thread names hold 15 characters.
    pthread_setname_np(pthread_self(), std::string(queueLabel).substr(0, 15).c_str());
    std::unique_lock lock(m_queueLock);
    for (;;) {
        m_queueReady.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        // Stopping alone does not end the loop: the queue is emptied first, so waiting requests
        // still get their finish call.
        if (m_queue.empty()) return;
        Queued next = std::move(m_queue.front());
        m_queue.pop_front();
        const bool stopping = m_stopping;
        // Drawing and finish run unlocked, so other threads can queue meanwhile and finish may
        // itself call startRequest.
        lock.unlock();

        FrameResult result;
        if (stopping || next.generation != m_generation.load()) {
            result.status = FrameResult::Status::cancelled;
        } else if (!next.request.source) {
            result.status = FrameResult::Status::failed;
            result.error = std::make_exception_ptr(SlideEngineError::renderFailed("preview request"));
        } else {
            result = drawNow(*next.request.source, next.request.compositionSeconds);
        }
        if (next.request.finish) next.request.finish(std::move(result));
        lock.lock();
    }
}

FrameResult SlideshowCompositor::drawNow(FrameSource& source, double compositionSeconds) {
    FrameResult result;
    result.seconds = drawTime(compositionSeconds, source.totalDurationSeconds());
    Image8 image;
    try {
        image = source.image(result.seconds);
    } catch (...) {
        // A slide that cannot be prepared shows black; playback goes on.
        image = blackImage(source.width(), source.height());
    }
    // An image of another size is replaced too, so a drawn result has the source's size.
    if (image.width != source.width() || image.height != source.height())
        image = blackImage(source.width(), source.height());
    result.status = FrameResult::Status::drawn;
    result.image = std::make_shared<const Image8>(std::move(image));
    return result;
}

} // namespace slideengine
