// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/MediaTime.h"

#include <gtest/gtest.h>

namespace slideengine {
namespace {

// Checks that MediaTime, a tick count over a timescale, adds, subtracts and compares without
// rounding, and that conversion to another scale rounds to the nearest tick. The table cases mix
// scales, so a sum has to be found on a scale that fits both operands.
struct SumCase {
    MediaTime a, b, sum, difference;
};

class MediaTimeArithmetic : public ::testing::TestWithParam<SumCase> {};

TEST_P(MediaTimeArithmetic, SumsAndDifferencesAreExactAcrossScales) {
    const SumCase c = GetParam();
    EXPECT_EQ(c.a + c.b, c.sum);
    EXPECT_EQ(c.a - c.b, c.difference);
    // Equality is by value, so the scale may change on the way: 307/7056000 - 1/48000 is
    // 160/7056000, which equals 1/44100.
    EXPECT_EQ((c.a + c.b) - c.b, c.a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MediaTimeArithmetic,
    ::testing::Values(SumCase{{30, 1}, {40, 1}, {70, 1}, {-10, 1}},
                      // 1/44100 s and 1/48000 s meet exactly on 1/7056000 s.
                      SumCase{{1, 44100}, {1, 48000}, {160 + 147, 7056000}, {160 - 147, 7056000}},
                      SumCase{{1001, 30000}, {1, 30}, {2001, 30000}, {1, 30000}},
                      SumCase{{0, 600}, {3, 48000}, {3, 48000}, {-3, 48000}}));

TEST(MediaTime, ComparesByValueNotByRepresentation) {
    EXPECT_EQ(MediaTime(1, 2), MediaTime(24000, 48000));
    EXPECT_LT(MediaTime(1, 48000), MediaTime(1, 44100));
    // The two differ by only a millionth of a second.
    EXPECT_GT(MediaTime(70, 1), MediaTime(69999999, 1000000));
    EXPECT_EQ(min(MediaTime(3, 1), MediaTime(5, 2)), MediaTime(5, 2));
    EXPECT_EQ(max(MediaTime(3, 1), MediaTime(5, 2)), MediaTime(3, 1));
}

TEST(MediaTime, SecondsRoundToTheNearestTick) {
    EXPECT_EQ(MediaTime::fromSeconds(2.5, 48000).value, 120000);
    EXPECT_EQ(MediaTime::fromSeconds(1.0 / 96000, 48000).value, 1); // half rounds away from zero
    EXPECT_EQ(MediaTime::fromSeconds(-1.0 / 96000, 48000).value, -1);
    EXPECT_EQ(MediaTime(1, 3).convertedTo(48000).value, 16000);
    // 48000 / 44100 is about 1.09 ticks, which rounds to 1.
    EXPECT_EQ(MediaTime(1, 44100).convertedTo(48000).value, 1);
    EXPECT_DOUBLE_EQ(MediaTime(3, 4).seconds(), 0.75);
}

} // namespace
} // namespace slideengine
