// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/preview/SlideshowCompositor.h"

#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SlideEngineError.h"
#include "preview/PreviewFakes.h"

using namespace slideengine;
using velmora::test::FakeFrameSource;

namespace {

// Collects results in the order the worker finishes them.
struct Results {
    // Guards finished, because callbacks append to it while the test thread may be polling
    // count().
    std::mutex lock;
    // The tests read this without the lock once the compositor's scope has closed, when no
    // callback can still be pending.
    std::vector<std::pair<int, FrameResult>> finished;

    // The callback keeps a raw pointer to this object, so a Results has to outlive the compositor
    // it is used with. The tests declare it before the compositor, which makes it the later one to
    // be destroyed.
    std::function<void(FrameResult)> sink(int id) {
        return [this, id](FrameResult r) {
            std::lock_guard guard(lock);
            finished.emplace_back(id, std::move(r));
        };
    }
    size_t count() {
        std::lock_guard guard(lock);
        return finished.size();
    }
};

// Turns the asynchronous request into a blocking call. The callback may refer to the local promise
// because get() keeps this function on the stack until a value is set. A request that is never
// answered would hang the test here, and one answered twice would throw from set_value.
FrameResult drawOnce(SlideshowCompositor& compositor, std::shared_ptr<FrameSource> source, double seconds) {
    std::promise<FrameResult> promise;
    auto future = promise.get_future();
    compositor.startRequest(
        {std::move(source), seconds, [&promise](FrameResult r) { promise.set_value(std::move(r)); }});
    return future.get();
}

} // namespace

// Both the time reported in the result and the time handed to the source are checked, so a clamp
// applied to just one of them would be noticed.
TEST(SlideshowCompositor, DrawsNoLaterThanOneMillisecondBeforeTheEnd) {
    struct Case {
        double total;
        double requested;
        double drawn;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The limit is the total less 0.001 s, then raised to zero: 10 s gives 9.999, while 0.0005 s
    // would give -0.0005 and so becomes 0. Infinity ends at the upper limit, and NaN, which
    // compares false with everything, is expected at 0.
    const Case cases[] = {
        {10.0, 2.5, 2.5},  {10.0, 10.0, 9.999}, {10.0, 12.0, 9.999}, {10.0, inf, 9.999},
        {10.0, -1.0, 0.0}, {10.0, nan, 0.0},    {0.0, 3.0, 0.0},     {0.0005, 0.0004, 0.0},
    };
    SlideshowCompositor compositor;
    for (const auto& c : cases) {
        // A new source for each case keeps its list of drawn times down to the one request.
        auto source = std::make_shared<FakeFrameSource>(8, 6, c.total);
        const FrameResult r = drawOnce(compositor, source, c.requested);
        SCOPED_TRACE(::testing::Message() << "total " << c.total << " requested " << c.requested);
        ASSERT_EQ(r.status, FrameResult::Status::drawn);
        EXPECT_DOUBLE_EQ(r.seconds, c.drawn);
        ASSERT_EQ(source->drawn().size(), 1u);
        EXPECT_DOUBLE_EQ(source->drawn()[0], c.drawn);
        ASSERT_TRUE(r.image);
        EXPECT_EQ(r.image->width, 8);
        EXPECT_EQ(r.image->height, 6);
    }
}

TEST(SlideshowCompositor, RequestsSubmittedBeforeACancellationAreNeverDrawn) {
    auto source = std::make_shared<FakeFrameSource>(4, 4, 10.0);
    Results results;
    {
        // The inner scope destroys the compositor before the results are read without their lock.
        SlideshowCompositor compositor;
        // Blocking the source first holds request 1 in the middle of its drawing, which fixes what
        // is queued when the cancellations come.
        source->setBlocked(true);
        compositor.startRequest({source, 1.0, results.sink(1)}); // being drawn when the cancel comes
        // Without this wait request 1 might still be queued at the first cancellation and be
        // cancelled too.
        ASSERT_TRUE(source->waitForStarted(1));
        compositor.startRequest({source, 2.0, results.sink(2)});
        compositor.startRequest({source, 3.0, results.sink(3)});
        compositor.cancelAllPendingVideoCompositionRequests();
        compositor.startRequest({source, 4.0, results.sink(4)});
        // This one reaches request 4. The repeat right after it finds nothing new, and neither may
        // affect request 5, which is submitted later.
        compositor.cancelAllPendingVideoCompositionRequests();
        compositor.cancelAllPendingVideoCompositionRequests();
        compositor.startRequest({source, 5.0, results.sink(5)});
        source->setBlocked(false);
        // Waiting inside the scope matters: leaving it earlier could let the destructor cancel
        // request 5.
        ASSERT_TRUE(velmora::test::waitFor([&] { return results.count() == 5; }));
    }
    using S = FrameResult::Status;
    // Cancelled requests are reported in their turn, after the frame that was being drawn and not
    // ahead of it.
    const std::vector<std::pair<int, S>> expected = {
        {1, S::drawn}, {2, S::cancelled}, {3, S::cancelled}, {4, S::cancelled}, {5, S::drawn}};
    ASSERT_EQ(results.finished.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(results.finished[i].first, expected[i].first) << "finished out of order";
        EXPECT_EQ(results.finished[i].second.status, expected[i].second) << "request " << expected[i].first;
        EXPECT_EQ(results.finished[i].second.image != nullptr, expected[i].second == S::drawn);
    }
    EXPECT_EQ(source->drawn(), (std::vector<double>{1.0, 5.0}));
}

TEST(SlideshowCompositor, QueuedRequestsFinishAsCancelledWhenItIsDestroyed) {
    auto source = std::make_shared<FakeFrameSource>(4, 4, 10.0);
    Results results;
    std::thread release;
    {
        SlideshowCompositor compositor;
        source->setBlocked(true);
        compositor.startRequest({source, 1.0, results.sink(1)});
        ASSERT_TRUE(source->waitForStarted(1));
        compositor.startRequest({source, 2.0, results.sink(2)});
        compositor.startRequest({source, 3.0, results.sink(3)});
        // The destructor blocks the test thread at the end of the scope, so another thread has to
        // release the source. The 20 ms give the destructor time to begin while requests 2 and 3
        // are still queued; released sooner, they might be drawn.
        release = std::thread([source] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            source->setBlocked(false);
        });
    } // the destructor waits for the frame being drawn, then cancels the rest
    release.join();
    ASSERT_EQ(results.finished.size(), 3u);
    EXPECT_EQ(results.finished[0].second.status, FrameResult::Status::drawn);
    EXPECT_EQ(results.finished[1].second.status, FrameResult::Status::cancelled);
    EXPECT_EQ(results.finished[2].second.status, FrameResult::Status::cancelled);
    EXPECT_EQ(source->drawn(), (std::vector<double>{1.0}));
}

TEST(SlideshowCompositor, AFrameThatCannotBeDrawnIsOpaqueBlackAndTheNextOneIsDrawn) {
    auto source = std::make_shared<FakeFrameSource>(6, 4, 10.0);
    // The range is half open, so 1.5 fails and 2.5 draws.
    source->setFailing([](double t) { return t >= 1.0 && t < 2.0; });
    SlideshowCompositor compositor;

    const FrameResult failed = drawOnce(compositor, source, 1.5);
    ASSERT_EQ(failed.status, FrameResult::Status::drawn);
    ASSERT_TRUE(failed.image);
    // The size is checked first, since an empty pixel buffer would pass the loop below without a
    // single comparison.
    ASSERT_EQ(failed.image->width, 6);
    ASSERT_EQ(failed.image->height, 4);
    for (size_t i = 0; i < failed.image->pixels.size(); i += 4) {
        ASSERT_EQ(failed.image->pixels[i], 0);
        ASSERT_EQ(failed.image->pixels[i + 3], 255) << "black must be opaque";
    }

    const FrameResult next = drawOnce(compositor, source, 2.5);
    ASSERT_EQ(next.status, FrameResult::Status::drawn);
    EXPECT_EQ(next.image->pixels[0], 128) << "drawn as the source gave it";
}

TEST(SlideshowCompositor, ARequestWithoutASourceFailsAlone) {
    SlideshowCompositor compositor;
    const FrameResult r = drawOnce(compositor, nullptr, 1.0);
    ASSERT_EQ(r.status, FrameResult::Status::failed);
    // Rethrowing a null exception_ptr is undefined, so this has to stop the test.
    ASSERT_TRUE(r.error);
    try {
        std::rethrow_exception(r.error);
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::renderFailed);
        EXPECT_EQ(e.payload(), "preview request");
    }
    // The same compositor is used again to show that the failed request did not stop its worker.
    auto source = std::make_shared<FakeFrameSource>(2, 2, 5.0);
    EXPECT_EQ(drawOnce(compositor, source, 1.0).status, FrameResult::Status::drawn);
}
