// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace slideengine;
using FrameState = Timeline::FrameState;

namespace {

// Checks the arithmetic of Timeline on short slide lists: where holds and transitions lie, which
// state a moment falls into, and how far a slide has run over its visible span. The inputs are
// built by slide(), whose transition is left unset when no length is given, and the expected
// numbers are worked out by hand. The lookups go through expectState(), which compares one answer
// of state() with one expected state. Most tests are tables, so a new edge case is usually one
// more row.
Slide slide(double duration, std::optional<double> transition) {
    Slide s;
    s.id = Uuid::random();
    s.imageURL = "file:///p.jpg";
    s.duration = duration;
    s.layout = LayoutMode::fill;
    if (transition) s.transition = TransitionSpec{TransitionKind::dissolve, *transition, 0};
    return s;
}

// Durations 4, 4, 4 with 1 s transitions after every slide (the last one's is ignored).
Timeline threeSlides() { return Timeline({slide(4, 1), slide(4, 1), slide(4, 1)}); }

// Compares one looked-up state with the expected one, first by kind and then field by field. A
// failed ASSERT leaves just this helper, so a caller's loop goes on with its next moment, and t in
// each message tells which one failed.
void expectState(const std::optional<FrameState>& actual, const FrameState& expected, double t) {
    ASSERT_TRUE(actual.has_value()) << "t = " << t;
    if (const auto* e = expected.asSlide()) {
        const auto* a = actual->asSlide();
        // Stops here on the wrong kind, because the lines below dereference the pointer.
        ASSERT_NE(a, nullptr) << "t = " << t << ": expected a slide";
        EXPECT_EQ(a->index, e->index) << "t = " << t;
        // Progress values are quotients such as 0.5 / 6 and may differ in the last bits, while the
        // indices must match exactly.
        EXPECT_NEAR(a->local, e->local, 1e-12) << "t = " << t;
    } else {
        const auto* et = expected.asTransition();
        const auto* a = actual->asTransition();
        ASSERT_NE(a, nullptr) << "t = " << t << ": expected a transition";
        EXPECT_EQ(a->from, et->from) << "t = " << t;
        EXPECT_EQ(a->to, et->to) << "t = " << t;
        EXPECT_NEAR(a->progress, et->progress, 1e-12) << "t = " << t;
        EXPECT_NEAR(a->fromLocal, et->fromLocal, 1e-12) << "t = " << t;
        EXPECT_NEAR(a->toLocal, et->toLocal, 1e-12) << "t = " << t;
    }
}

TEST(Timeline, LaysSlidesOutWithTransitionsAfterTheHolds) {
    const Timeline timeline = threeSlides();
    // Each row gives the hold's start, its length, the transition after it, and the start and end
    // of the visible span. Slide 1 holds from 5 to 9 but is visible from 4, where the transition
    // from slide 0 begins, to 10, where its own transition ends.
    const std::vector<Timeline::Entry> expected{
        {0, 4, 1, 0, 5},
        {5, 4, 1, 4, 10},
        {10, 4, 0, 9, 14},
    };
    EXPECT_EQ(timeline.entries(), expected);
    // Three holds of 4 and two transitions of 1 make 14. Whole numbers of this size are exact in a
    // double, so plain equality will do.
    EXPECT_EQ(timeline.totalDuration(), 14);
    EXPECT_EQ(timeline.entries()[1].holdEnd(), 9);
}

TEST(Timeline, StateAtEachMoment) {
    const Timeline timeline = threeSlides();
    struct Case { double t; FrameState expected; };
    // At 4.5 the first transition, from 4 to 5, is half done: slide 0 has run 4.5 of its 5 visible
    // seconds, 0.9, and slide 1 has run 0.5 of its 6. Times before the start and NaN give the
    // first slide at 0, times past the end the last slide at 1.
    const Case cases[] = {
        {-3, FrameState::slide(0, 0)},
        {0, FrameState::slide(0, 0)},
        {2, FrameState::slide(0, 0.4)},
        {4, FrameState::transition(0, 1, 0, 0.8, 0)}, // exactly at holdEnd: progress 0
        {4.5, FrameState::transition(0, 1, 0.5, 0.9, 0.5 / 6)},
        {5, FrameState::slide(1, 1.0 / 6)}, // the transition's end is the next hold's start
        {9.25, FrameState::transition(1, 2, 0.25, 0.875, 0.05)},
        {10, FrameState::slide(2, 0.2)},
        {14, FrameState::slide(2, 1)},
        {100, FrameState::slide(2, 1)},
        {std::numeric_limits<double>::quiet_NaN(), FrameState::slide(0, 0)},
        {-std::numeric_limits<double>::infinity(), FrameState::slide(0, 0)},
        {std::numeric_limits<double>::infinity(), FrameState::slide(2, 1)},
    };
    for (const auto& c : cases) expectState(timeline.state(c.t), c.expected, c.t);
}

TEST(Timeline, ClampsHoldsAndIgnoresEmptyTransitions) {
    struct Case { std::vector<Slide> slides; std::vector<double> holds; std::vector<double> transitions; double total; };
    const double nan = std::nan("");
    // A hold of 0, below 0 or NaN becomes 0.01 s. A transition counts if its length is above 0 and
    // another slide follows, so the last row adds up to 2 + 0.5 + 3 + 1 = 6.5 and drops the 0.25
    // after its last slide.
    const Case cases[] = {
        {{slide(0, std::nullopt), slide(-2, std::nullopt)}, {0.01, 0.01}, {0, 0}, 0.02},
        {{slide(nan, nan), slide(3, std::nullopt)}, {0.01, 3}, {0, 0}, 3.01},
        {{slide(2, 0), slide(2, -1), slide(2, 5)}, {2, 2, 2}, {0, 0, 0}, 6},
        {{slide(2, std::nullopt), slide(3, 0.5), slide(1, 0.25)}, {2, 3, 1}, {0, 0.5, 0}, 6.5},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Timeline timeline(cases[i].slides);
        // The loop below indexes entries() by the expected holds, so the sizes must agree first.
        ASSERT_EQ(timeline.entries().size(), cases[i].holds.size()) << "case " << i;
        for (size_t j = 0; j < cases[i].holds.size(); ++j) {
            EXPECT_EQ(timeline.entries()[j].holdDuration, cases[i].holds[j]) << "case " << i << " slide " << j;
            EXPECT_EQ(timeline.entries()[j].transitionOut, cases[i].transitions[j]) << "case " << i << " slide " << j;
        }
        EXPECT_DOUBLE_EQ(timeline.totalDuration(), cases[i].total) << "case " << i;
    }
    // A transition without length never shows as a transition state.
    const Timeline zeroLength({slide(2, 0), slide(2, -1), slide(2, std::nullopt)});
    // Steps of 0.125 are exact in binary, so the loop lands precisely on the slide changes at 2
    // and 4 and on the end at 6, and it also runs past both ends.
    for (double t = -1; t <= 7; t += 0.125) {
        const auto state = zeroLength.state(t);
        ASSERT_TRUE(state.has_value());
        EXPECT_NE(state->asSlide(), nullptr) << "t = " << t;
    }
}

TEST(Timeline, SingleSlideIgnoresItsTransition) {
    // With no next slide the visible span is the 3 s hold alone, so the local progress is t / 3
    // held between 0 and 1: 0.5 at 1.5 s and 1 at 50 s.
    const Timeline timeline({slide(3, 2)});
    EXPECT_EQ(timeline.totalDuration(), 3);
    for (double t : {-1.0, 0.0, 1.5, 3.0, 4.0, 50.0})
        expectState(timeline.state(t), FrameState::slide(0, std::min(std::max(t / 3, 0.0), 1.0)), t);
}

TEST(Timeline, EmptyTimelineHasNoState) {
    const Timeline timeline(std::vector<Slide>{});
    EXPECT_TRUE(timeline.entries().empty());
    EXPECT_EQ(timeline.totalDuration(), 0);
    for (double t : {0.0, 1.0, -1.0, std::nan("")}) EXPECT_FALSE(timeline.state(t).has_value()) << t;
    // Index 0 is already out of range here and must give 0 rather than read an entry.
    EXPECT_EQ(timeline.localProgress(0, 1), 0);
}

TEST(Timeline, LocalProgressRunsOverTheVisibleSpan) {
    const Timeline timeline = threeSlides();
    struct Case { std::int64_t index; double t; double expected; };
    // Progress counts from the start of the visible span, not of the hold: slide 1 is visible from
    // 4 to 10, so at 7 it is at (7 - 4) / 6 = 0.5.
    const Case cases[] = {
        {0, 2.5, 0.5}, {1, 4, 0}, {1, 7, 0.5}, {1, 10, 1}, {2, 9, 0}, {2, 11.5, 0.5}, {2, 1000, 1},
        {-1, 5, 0}, {3, 5, 0}, // outside the timeline
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(timeline.localProgress(c.index, c.t), c.expected) << c.index << " at " << c.t;
}

} // namespace
