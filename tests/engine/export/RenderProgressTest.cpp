// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/RenderProgress.h"

#include <gtest/gtest.h>

namespace slideengine {
namespace {

// Checks the fraction, rate and remaining time that RenderProgress derives from frame counts and
// elapsed seconds, and the exact strings of its phases.
struct DerivedCase {
    std::int64_t frame, total;
    double elapsed, fraction, fps, eta;
};

class RenderProgressDerived : public ::testing::TestWithParam<DerivedCase> {};

TEST_P(RenderProgressDerived, FractionRateAndEta) {
    const DerivedCase c = GetParam();
    const RenderProgress p{RenderProgress::Phase::video, c.frame, c.total, c.elapsed};
    EXPECT_DOUBLE_EQ(p.fraction(), c.fraction);
    EXPECT_DOUBLE_EQ(p.framesPerSecond(), c.fps);
    EXPECT_DOUBLE_EQ(p.eta(), c.eta);
}

// In the first case 50 of 200 frames in 5 s give 0.25 and 10 fps, and the remaining 150 frames
// need 15 s. A total of zero gives fraction 0, and the remaining time may go negative: (0 - 3) / 3
// is -1. With no elapsed time or no frames, the rate and remaining time are 0.
INSTANTIATE_TEST_SUITE_P(Cases, RenderProgressDerived,
                         ::testing::Values(DerivedCase{50, 200, 5.0, 0.25, 10.0, 15.0},
                                           DerivedCase{0, 0, 0.0, 0.0, 0.0, 0.0},
                                           DerivedCase{3, 0, 1.0, 0.0, 3.0, -1.0},
                                           DerivedCase{10, 100, 0.0, 0.1, 0.0, 0.0},
                                           DerivedCase{0, 100, 2.0, 0.0, 0.0, 0.0}));

TEST(RenderProgress, PhaseStringValuesAreExact) {
    EXPECT_EQ(renderPhaseFromRawValue("audio"), RenderProgress::Phase::audio);
    EXPECT_EQ(renderPhaseFromRawValue("video"), RenderProgress::Phase::video);
    EXPECT_EQ(renderPhaseFromRawValue("done"), RenderProgress::Phase::done);
    // Matching is case-sensitive, and an unknown string gives nullopt.
    EXPECT_EQ(renderPhaseFromRawValue("Audio"), std::nullopt);
    EXPECT_EQ(rawValue(RenderProgress::Phase::done), "done");
}

} // namespace
} // namespace slideengine
