// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <vector>

namespace slideengine {
namespace {

// Exercises the pool through parallelFor, which splits a range into bands and returns once they
// are done, and through submit, which queues a task. The tests cover uneven splits, splitting from
// inside a worker, and ranges with nothing in them.
TEST(ThreadPoolTest, ParallelForCoversEveryIndexOnce) {
    struct Case {
        unsigned threads;
        int count;
        int minBand;
    };
    // The last case asks for bands of 100 out of 7 indices, so the whole range must arrive as a
    // single band of 7.
    const Case cases[] = {{1, 10, 1}, {4, 1, 1}, {4, 3, 1}, {4, 1080, 8}, {8, 1000, 300}, {3, 7, 100}};
    for (const Case& c : cases) {
        ThreadPool pool(c.threads);
        std::vector<std::atomic<int>> hits(c.count);
        std::atomic<int> calls{0};
        pool.parallelFor(
            c.count,
            [&](int begin, int end) {
                EXPECT_LT(begin, end);
                EXPECT_GE(end - begin, std::min(c.minBand, c.count));
                for (int i = begin; i < end; ++i)
                    hits[i]++;
                calls++;
            },
            c.minBand);
        for (int i = 0; i < c.count; ++i)
            ASSERT_EQ(hits[i].load(), 1) << "threads " << c.threads << " count " << c.count << " index " << i;
        // However long the range is, it is cut into at most four bands per thread.
        EXPECT_LE(calls.load(), 4 * static_cast<int>(c.threads));
    }
}

TEST(ThreadPoolTest, ParallelForInsideTasksNeverDeadlocks) {
    // Every worker busy with a task that itself splits work: the callers must
    // finish their bands on their own.
    ThreadPool pool(3);
    // Twice as many tasks as workers, so some wait in the queue while every worker is splitting
    // work.
    std::vector<std::promise<long>> results(6);
    for (size_t t = 0; t < results.size(); ++t) {
        pool.submit([&pool, &results, t] {
            std::atomic<long> sum{0};
            // The sum lives on this task's stack, which works only because parallelFor does not
            // return before its last band.
            pool.parallelFor(1000, [&](int b, int e) {
                for (int i = b; i < e; ++i)
                    sum += i;
            });
            results[t].set_value(sum.load());
        });
    }
    for (auto& r : results)
        EXPECT_EQ(r.get_future().get(), 999L * 1000 / 2);
}

TEST(ThreadPoolTest, EmptyRangeCallsNothing) {
    ThreadPool pool(2);
    bool called = false;
    // Zero and negative counts both return without calling the function, so callers need no check
    // of their own.
    pool.parallelFor(0, [&](int, int) { called = true; });
    pool.parallelFor(-5, [&](int, int) { called = true; });
    EXPECT_FALSE(called);
}

} // namespace
} // namespace slideengine
