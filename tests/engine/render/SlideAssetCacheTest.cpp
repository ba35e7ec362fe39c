// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideAssetCache.h"

#include "engine/render/PreparedSlide.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace slideengine {
namespace {

// Checks which slides the cache keeps and prepares around the current one, and how it behaves when
// preparations fail, finish late or overlap. The window arithmetic is tested alone first. The
// other tests give a cache two callbacks, one that prepares a slide and one that submits
// background work, and swap the second to control timing: run at once on the caller, queued until
// the test says so, or run on a real thread. What was prepared, and in which order, is read back
// from a log or counter that the callbacks fill.
TEST(CacheWindowTest, HoldsThePreviousSlideAndPreparesAtLeastOneAhead) {
    struct Case {
        std::int64_t current;
        std::int64_t lookahead;
        CacheWindow expected;
    };
    // Expected values are the first and last slide to keep, then the first and last to prefetch,
    // all inclusive. Slide 5 with lookahead 4 keeps 5 - 1 = 4 to 5 + 4 = 9 and prefetches 6 to 9.
    // The slide count is not an input, so the window may reach past the end.
    const Case cases[] = {
        {0, 2, {0, 2, 1, 2}},                        // first slide: nothing before it to hold
        {1, 2, {0, 3, 2, 3}},  {3, 2, {2, 5, 4, 5}}, // also the transition from 3 to 4
        {5, 0, {4, 6, 6, 6}},                        // lookahead 0 behaves as 1
        {5, -3, {4, 6, 6, 6}},                       // and so does a negative one
        {5, 4, {4, 9, 6, 9}},
    };
    for (const Case& c : cases) {
        const CacheWindow w = cacheWindow(c.current, c.lookahead);
        SCOPED_TRACE("current " + std::to_string(c.current) + " lookahead " + std::to_string(c.lookahead));
        EXPECT_EQ(w.keepFirst, c.expected.keepFirst);
        EXPECT_EQ(w.keepLast, c.expected.keepLast);
        EXPECT_EQ(w.prefetchFirst, c.expected.prefetchFirst);
        EXPECT_EQ(w.prefetchLast, c.expected.prefetchLast);
    }
}

// Records every preparation; slides listed in `failing` throw.
struct Recorder {
    std::mutex lock;
    std::vector<std::size_t> log;
    std::set<std::size_t> failing;

    // The returned callback holds a pointer to this recorder, so the recorder must outlive the
    // cache; the tests declare it first for that reason.
    SlideAssetCache::Prepare prepare() {
        return [this](std::size_t index) -> std::shared_ptr<const PreparedSlide> {
            bool fails;
            {
                // Preparations can run on a worker and on the caller of get, so the log and the
                // failing set are accessed under the lock. It is released before the throw and the
                // image allocation.
                std::lock_guard guard(lock);
                log.push_back(index);
                fails = failing.count(index) != 0;
            }
            if (fails) {
                throw std::runtime_error("slide " + std::to_string(index));
            }
            auto slide = std::make_shared<PreparedSlide>();
            // The width identifies the slide: slide 1 gets an image 2 pixels wide. The added one
            // keeps slide 0 from having an empty image.
            slide->main = Image8(static_cast<int>(index) + 1, 1);
            return slide;
        };
    }
    // Empties the log as it reads it, so a later check sees just the preparations made since this
    // call.
    std::vector<std::size_t> takeLog() {
        std::lock_guard guard(lock);
        return std::exchange(log, {});
    }
};

// Runs background work at once on the caller, so the order of preparations is exact.
SlideAssetCache::Submit inlineSubmit() {
    return [](std::function<void()> task) { task(); };
}

// What one frame on slide `current` asks of the cache, in the frame renderer's order.
void visit(SlideAssetCache& cache, std::int64_t current, std::int64_t lookahead) {
    const CacheWindow w = cacheWindow(current, lookahead);
    // The window moves before anything is requested, because a result that arrives for a slide
    // outside it is dropped.
    cache.retain(w.keepFirst, w.keepLast);
    try {
        cache.get(current);
    } catch (const std::runtime_error&) {
    }
    // May run past the last slide: at slide 5 of 6 with lookahead 2 it asks for 6 and 7, which the
    // cache must ignore.
    for (std::int64_t i = w.prefetchFirst; i <= w.prefetchLast; ++i) {
        cache.prefetch(i);
    }
}

TEST(SlideAssetCacheTest, PreparesEachSlideOnceWhileInTheWindowAndAgainAfterEviction) {
    struct Case {
        const char* name;
        std::int64_t lookahead;
        std::vector<std::int64_t> visits;
        std::vector<std::size_t> expectedLog;
    };
    // In the seek case, slide 0 prepares 0, 1 and 2. Moving to 3 keeps 2 to 5, which evicts 0 and
    // 1 and prepares 3, 4 and 5. Going back to 0 finds 2 still held, so just 0 and 1 are prepared
    // again.
    const Case cases[] = {
        {"forward play", 2, {0, 0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}},
        {"last slides prefetch nothing past the end", 2, {4, 5}, {4, 5}},
        {"seeking back re-prepares the evicted slides", 2, {0, 3, 0}, {0, 1, 2, 3, 4, 5, 0, 1}},
        {"the previous slide stays held", 2, {2, 3, 2}, {2, 3, 4, 5}},
        {"two slides before it is forgotten", 2, {2, 4, 2}, {2, 3, 4, 5, 2}},
        {"lookahead 0 prepares one ahead", 0, {0, 1, 2}, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Recorder recorder;
        SlideAssetCache cache(6, recorder.prepare(), inlineSubmit());
        for (std::int64_t current : c.visits) {
            visit(cache, current, c.lookahead);
        }
        EXPECT_EQ(recorder.takeLog(), c.expectedLog);
    }
}

TEST(SlideAssetCacheTest, RemembersAFailureWhileInTheWindowOnly) {
    Recorder recorder;
    recorder.failing = {2};
    SlideAssetCache cache(6, recorder.prepare(), inlineSubmit());
    cache.retain(0, 2);
    // The preparation runs inline and throws here, yet prefetch must not let the exception out; it
    // is stored for get to report.
    cache.prefetch(2);
    recorder.failing.clear(); // the photo became readable: the failure is still remembered
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            cache.get(2);
            ADD_FAILURE() << "a remembered failure must be thrown again";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "slide 2");
        }
    }
    // One entry covers the prefetch and both calls to get, so neither get tried the preparation
    // again.
    EXPECT_EQ(recorder.takeLog(), std::vector<std::size_t>{2});

    // The first call pushes slide 2 out of the window, which erases its failure; the second brings
    // it back in with no memory of it.
    cache.retain(3, 5);
    cache.retain(1, 3);
    ASSERT_NE(cache.get(2), nullptr); // forgotten, so tried again
    EXPECT_EQ(recorder.takeLog(), std::vector<std::size_t>{2});
}

TEST(SlideAssetCacheTest, DropsAResultThatArrivesOutsideTheWindow) {
    Recorder recorder;
    std::vector<std::function<void()>> queued; // background work runs when the test says so
    SlideAssetCache cache(6, recorder.prepare(), [&](std::function<void()> task) { queued.push_back(task); });
    cache.retain(0, 2);
    cache.prefetch(1);
    cache.prefetch(1); // pending: not submitted twice
    ASSERT_EQ(queued.size(), 1u);
    cache.retain(3, 5); // slide 1 leaves the window while it is being prepared
    // Runs the preparation now that the window is 3 to 5, so it completes and is logged but its
    // result has no place.
    queued.front()();
    queued.clear();
    cache.retain(0, 2);
    cache.prefetch(1); // nothing was stored, so it is prepared again
    ASSERT_EQ(queued.size(), 1u);
    queued.front()();
    EXPECT_EQ(recorder.takeLog(), (std::vector<std::size_t>{1, 1}));
}

TEST(SlideAssetCacheTest, GetPreparesItselfWhenItsResultWasDropped) {
    Recorder recorder;
    std::thread worker;
    SlideAssetCache cache(6, recorder.prepare(),
                          [&](std::function<void()> task) { worker = std::thread(task); });
    // Slide 1 lies outside 3 to 5, so it is logged twice: once by the background work and once by
    // get itself. The submit callback must run just once, since assigning to a std::thread that is
    // still joinable terminates the process.
    cache.retain(3, 5);
    const auto slide = cache.get(1); // waits for the background work, whose result is dropped
    worker.join();
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->main.width, 2);
    EXPECT_EQ(recorder.takeLog(), (std::vector<std::size_t>{1, 1}));
}

TEST(SlideAssetCacheTest, ConcurrentGetsWaitForOnePreparation) {
    std::atomic<int> preparations{0};
    std::vector<std::thread> workers;
    std::mutex workersLock;
    SlideAssetCache cache(
        3,
        [&](std::size_t index) -> std::shared_ptr<const PreparedSlide> {
            ++preparations;
            // Keeps the preparation in flight long enough for the other callers to ask for the
            // same slide meanwhile.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            auto slide = std::make_shared<PreparedSlide>();
            slide->main = Image8(7, 1);
            return slide;
        },
        [&](std::function<void()> task) {
            // Submission happens on whichever caller thread gets there, so the vector of workers
            // needs its own lock.
            std::lock_guard guard(workersLock);
            workers.emplace_back(std::move(task));
        });
    cache.retain(0, 2);
    std::vector<std::thread> callers;
    std::atomic<int> found{0};
    for (int i = 0; i < 4; ++i) {
        callers.emplace_back([&] {
            if (cache.get(1)->main.width == 7) {
                ++found;
            }
        });
    }
    // Callers are joined before workers because they are the ones that add workers; afterwards the
    // vector can be walked without the lock.
    for (auto& t : callers) {
        t.join();
    }
    for (auto& t : workers) {
        t.join();
    }
    EXPECT_EQ(found.load(), 4);
    EXPECT_EQ(preparations.load(), 1);
}

TEST(SlideAssetCacheTest, DestroyingTheCacheWaitsForItsWorkInFlight) {
    // Declared outside the inner block so that the thread object outlives the cache whose
    // destructor is under test.
    std::thread worker;
    std::atomic<bool> finished{false};
    {
        SlideAssetCache cache(
            2,
            [&](std::size_t) -> std::shared_ptr<const PreparedSlide> {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                finished = true;
                return std::make_shared<PreparedSlide>();
            },
            [&](std::function<void()> task) { worker = std::thread(std::move(task)); });
        cache.prefetch(0);
    }
    // Checked before the join, so it is the cache's destructor, not the join, that must have
    // waited for the 50 ms preparation.
    EXPECT_TRUE(finished.load());
    worker.join();
}

} // namespace
} // namespace slideengine
