// SPDX-License-Identifier: GPL-3.0-or-later
// Prepared slides by index, filled ahead of the playhead in the background.
//
// Threads: any thread may call prefetch, get and retain. The lock guards
// ready, failed, pending and keep; it is never held while preparing, while
// waiting for a preparation or while calling out. Destroying the cache waits
// for the preparations it started, so prepare may use what its owner holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace slideengine {

class PreparedSlide;

// Which slides a frame on slide `current` (or in the transition after it) holds
// and which it prepares ahead: held current-1 .. current+max(lookahead, 1),
// prepared ahead current+1 .. current+max(lookahead, 1).
struct CacheWindow {
    std::int64_t keepFirst = 0;
    std::int64_t keepLast = 0;
    std::int64_t prefetchFirst = 0;
    std::int64_t prefetchLast = 0;
};
CacheWindow cacheWindow(std::int64_t current, std::int64_t lookahead);

class SlideAssetCache {
  public:
    // Prepares slide `index`; throws what the preparation throws. Called on
    // background threads and, as a fallback, on the caller of get.
    using Prepare = std::function<std::shared_ptr<const PreparedSlide>(std::size_t index)>;
    // Runs a task in the background (the prefetch pool).
    using Submit = std::function<void(std::function<void()>)>;

    SlideAssetCache(std::size_t slideCount, Prepare prepare, Submit submit);
    // Waits for the preparations in flight.
    ~SlideAssetCache();
    SlideAssetCache(const SlideAssetCache&) = delete;
    SlideAssetCache& operator=(const SlideAssetCache&) = delete;

    // Starts a background preparation of slide `index` unless it is ready,
    // pending or failed already. Indices outside the slides do nothing.
    void prefetch(std::int64_t index);

    // The prepared slide `index` (within the slides), waiting for a pending
    // preparation. A remembered failure is thrown again. When the result was
    // dropped because the index left the window meanwhile, prepares it here,
    // without storing it.
    std::shared_ptr<const PreparedSlide> get(std::int64_t index);

    // Holds results for first..last only: forgets everything outside, ready or
    // failed. Preparations in flight finish; their results outside the window
    // are dropped.
    void retain(std::int64_t first, std::int64_t last);

  private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace slideengine
