// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideAssetCache.h"

#include <algorithm>
#include <exception>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace slideengine {

// Prepares slides in the background and hands them out by index, remembering a failure just like a
// result. prefetch registers a pending entry and submits a task, run records the outcome, and get
// waits for that entry before looking it up. retain sets the range of indices whose outcomes are
// stored. The window is computed here: current 5 with lookahead 2 gives 4, 7, 6, 7, while at
// current 0 the lower bound stays 0.
CacheWindow cacheWindow(std::int64_t current, std::int64_t lookahead) {
    const std::int64_t ahead = std::max<std::int64_t>(lookahead, 1);
    return {std::max<std::int64_t>(current - 1, 0), current + ahead, current + 1, current + ahead};
}

// Held by shared_ptr and captured by each submitted task, so the lock and maps outlive whichever
// of cache and task ends last.
struct SlideAssetCache::State {
    std::size_t slideCount = 0;
    Prepare prepare;
    Submit submit;

    std::mutex lock;
    std::map<std::int64_t, std::shared_ptr<const PreparedSlide>> ready; // guarded by lock
    std::map<std::int64_t, std::exception_ptr> failed;                  // guarded by lock
    // Left once the result is recorded (or dropped).
    std::map<std::int64_t, std::shared_future<void>> pending;  // guarded by lock
    std::optional<std::pair<std::int64_t, std::int64_t>> keep; // guarded by lock; none until the first retain

    // Both ends are inclusive; before the first retain every index is kept.
    bool keeps(std::int64_t index) const { return !keep || (index >= keep->first && index <= keep->second); }

    void run(std::int64_t index, const std::shared_ptr<std::promise<void>>& group) {
        std::shared_ptr<const PreparedSlide> result;
        std::exception_ptr error;
        try {
            result = prepare(static_cast<std::size_t>(index));
        } catch (...) {
            error = std::current_exception();
        }
        {
            // Recording the outcome and leaving pending happen under one lock, so no other thread
            // finds the slide in neither place and prepares it twice.
            std::lock_guard guard(lock);
            if (keeps(index)) {
                if (error) {
                    failed[index] = error;
                } else {
                    ready[index] = std::move(result);
                }
            }
            pending.erase(index);
        }
        // Comes after the outcome is stored, because a woken get looks it up at once.
        group->set_value();
    }
};

SlideAssetCache::SlideAssetCache(std::size_t slideCount, Prepare prepare, Submit submit)
    : m_state(std::make_shared<State>()) {
    m_state->slideCount = slideCount;
    m_state->prepare = std::move(prepare);
    m_state->submit = std::move(submit);
}

SlideAssetCache::~SlideAssetCache() {
    // Work in flight uses what the owner gave prepare; let it finish first.
    std::vector<std::shared_future<void>> inFlight;
    {
        // Copies the futures and waits without the lock, which run needs in order to finish.
        std::lock_guard guard(m_state->lock);
        for (const auto& entry : m_state->pending) {
            inFlight.push_back(entry.second);
        }
    }
    for (const auto& group : inFlight) {
        group.wait();
    }
}

void SlideAssetCache::prefetch(std::int64_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_state->slideCount) {
        return;
    }
    auto group = std::make_shared<std::promise<void>>();
    {
        std::lock_guard guard(m_state->lock);
        // A remembered failure also blocks a new attempt until retain drops it.
        if (m_state->ready.count(index) || m_state->pending.count(index) || m_state->failed.count(index)) {
            return;
        }
        m_state->pending.emplace(index, group->get_future().share());
    }
    std::shared_ptr<State> state = m_state;
    try {
        state->submit([state, index, group] { state->run(index, group); });
    } catch (...) {
        // No background work could be started: leave the group so that get
        // prepares the slide itself instead of waiting forever.
        {
            std::lock_guard guard(state->lock);
            state->pending.erase(index);
        }
        group->set_value();
    }
}

std::shared_ptr<const PreparedSlide> SlideAssetCache::get(std::int64_t index) {
    prefetch(index);
    std::shared_future<void> group;
    {
        std::lock_guard guard(m_state->lock);
        if (auto it = m_state->pending.find(index); it != m_state->pending.end()) {
            group = it->second;
        }
    }
    if (group.valid()) {
        group.wait();
    }
    {
        std::lock_guard guard(m_state->lock);
        if (auto it = m_state->ready.find(index); it != m_state->ready.end()) {
            return it->second;
        }
        if (auto it = m_state->failed.find(index); it != m_state->failed.end()) {
            std::rethrow_exception(it->second);
        }
    }
    // Reached when the submit failed or the outcome fell outside the kept range. The slide is
    // prepared on the calling thread and not stored, so another get may prepare it again.
    return m_state->prepare(static_cast<std::size_t>(index));
}

// Pending work is not cancelled; run checks the new range when it finishes.
void SlideAssetCache::retain(std::int64_t first, std::int64_t last) {
    std::lock_guard guard(m_state->lock);
    m_state->keep = std::make_pair(first, last);
    std::erase_if(m_state->ready, [&](const auto& entry) { return !m_state->keeps(entry.first); });
    std::erase_if(m_state->failed, [&](const auto& entry) { return !m_state->keeps(entry.first); });
}

} // namespace slideengine
