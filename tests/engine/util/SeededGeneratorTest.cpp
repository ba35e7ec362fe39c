// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/SeededGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using slideengine::SeededGenerator;

namespace {

// Pins the generator to known values, so that a seed keeps giving the same sequence. The raw draws
// come first; the other tests then rebuild bounded numbers, booleans, words, doubles and list
// picks from them. Where it matters how many draws an operation used, they compare the public
// state or the value that follows.
constexpr std::uint64_t twoTo53 = std::uint64_t{1} << 53;

TEST(SeededGenerator, ReproducesTheKnownSequenceFromSeedZero) {
    SeededGenerator g(0);
    EXPECT_EQ(g.state, 0x6a09e667f3bcc908ULL);
    EXPECT_EQ(g.next(), 0x1ac046dda8e86e2aULL);
    EXPECT_EQ(g.state, 0x084160217307451dULL);
    EXPECT_EQ(g.next(), 0xbe2c3b00b1d348c8ULL);
    EXPECT_EQ(g.next(), 0x9b1a66a95412ff75ULL);
}

TEST(SeededGenerator, BoundedDrawsFromSeedZero) {
    struct Case { std::uint64_t bound; std::uint64_t expected; };
    // The result is the high half of draw times bound. The first draw is about 0.1045 of 2^64, so
    // bound 18 gives 1.88, cut to 1, and bound 1 gives 0. For 2^53 + 1 it comes to the draw
    // shifted right by 11 bits.
    const Case cases[] = {{twoTo53 + 1, 0x35808dbb51d0dULL}, {18, 1}, {1, 0}};
    for (const auto& c : cases) {
        // A fresh generator for each row, so that each bound meets the same first draw.
        SeededGenerator g(0);
        EXPECT_EQ(g.next(c.bound), c.expected) << "bound " << c.bound;
        // Exactly one value consumed: the next draw is the sequence's second.
        EXPECT_EQ(g.next(), 0xbe2c3b00b1d348c8ULL) << "bound " << c.bound;
    }
}

TEST(SeededGenerator, RejectionConsumesFurtherDraws) {
    // With bound 2^63 + 1 the threshold is 2^63 - 1, so about half the draws are
    // rejected. Replay the rule by hand from the raw sequence and compare.
    const std::uint64_t bound = (std::uint64_t{1} << 63) + 1;
    // The unsigned subtraction wraps to 2^64 − bound = 2^63 − 1, which is already below bound, so
    // the remainder leaves it as it is.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (std::uint64_t seed = 0; seed < 64; ++seed) {
        SeededGenerator raw(seed);
        std::uint64_t expected = 0;
        int consumed = 0;
        for (;;) {
            // The product needs 128 bits: its high half is the candidate, always below bound, and
            // its low half decides whether the draw is kept.
            unsigned __int128 m = static_cast<unsigned __int128>(raw.next()) * bound;
            ++consumed;
            // The first comparison never changes the outcome, since threshold is below bound; it
            // mirrors the shortcut that can spare a division.
            if (static_cast<std::uint64_t>(m) >= bound || static_cast<std::uint64_t>(m) >= threshold) {
                expected = static_cast<std::uint64_t>(m >> 64);
                break;
            }
        }
        SeededGenerator g(seed);
        EXPECT_EQ(g.next(bound), expected) << "seed " << seed;
        // Equal states show that both sides threw away the same number of draws, which equal
        // results alone would not.
        EXPECT_EQ(g.state, raw.state) << "seed " << seed << " consumed " << consumed;
    }
}

TEST(SeededGenerator, BoundZeroGivesZeroWithoutDividing) {
    SeededGenerator g(5);
    EXPECT_EQ(g.next(0), 0u);
    SeededGenerator reference(5);
    // A zero bound still uses up one draw, so later values do not shift with the bound.
    reference.next();
    EXPECT_EQ(g.state, reference.state);
}

TEST(SeededGenerator, CopiesAndEqualSeedsContinueTheSameSequence) {
    SeededGenerator a(42);
    SeededGenerator b(42);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(a.next(), b.next());
    // The copy carries its own state: drawing from a afterwards does not move it.
    SeededGenerator copy = a;
    const std::uint64_t sixth = a.next();
    EXPECT_EQ(copy.next(), sixth);
    EXPECT_NE(SeededGenerator(43).next(), SeededGenerator(42).next());
}

TEST(SeededGenerator, DrawingOperationsUseTheirBits) {
    for (std::uint64_t seed = 0; seed < 32; ++seed) {
        SeededGenerator raw(seed);
        const std::uint64_t r = raw.next();
        SeededGenerator forBool(seed);
        // Each operation gets its own generator on the same seed, so both work from r: the boolean
        // is true when bit 17 is clear, the word is the low 32 bits.
        EXPECT_EQ(forBool.nextBool(), ((r >> 17) & 1) == 0) << "seed " << seed;
        SeededGenerator forWord(seed);
        EXPECT_EQ(forWord.nextUInt32(), static_cast<std::uint32_t>(r)) << "seed " << seed;
    }
}

TEST(SeededGenerator, NextDoubleStaysInItsClosedRange) {
    SeededGenerator zero(7);
    EXPECT_EQ(zero.nextDouble(0, 0), 0.0);
    SeededGenerator g(9);
    for (int i = 0; i < 10000; ++i) {
        double v = g.nextDouble(-0.5, 0.5);
        ASSERT_GE(v, -0.5);
        ASSERT_LE(v, 0.5);
    }
    // From seed 0 the first k is 0x35808dbb51d0d: the value is exact in doubles.
    SeededGenerator known(0);
    // k is the draw for bound 2^53 + 1 seen above, so it can reach 2^53 itself and the upper end
    // is included.
    EXPECT_EQ(known.nextDouble(-1, 1), 2.0 * (static_cast<double>(0x35808dbb51d0dULL) * 0x1p-53) - 1);
}

TEST(SeededGenerator, RandomElementDrawsAnIndexAndRefusesAnEmptyList) {
    const std::vector<int> list{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    SeededGenerator g(0);
    EXPECT_EQ(g.randomElement(list), 11); // index 1, as next(18) from seed 0
    SeededGenerator untouched(3);
    const std::uint64_t before = untouched.state;
    EXPECT_THROW(untouched.randomElement(std::vector<int>{}), std::invalid_argument);
    // The refusal comes before any draw, so a caller that catches it keeps its place in the
    // sequence.
    EXPECT_EQ(untouched.state, before);
}

} // namespace
