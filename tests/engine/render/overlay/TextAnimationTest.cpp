// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/TextAnimation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace slideengine {
namespace {

// Checks when animated overlay text shows and how it looks at chosen instants. textWindow turns a
// hold and a delay into the interval in which the text is on screen; textFrameState takes that
// window and a time and gives either no state or the alpha, offset, scale, blur, wipe and visible
// count of the frame. The cases write the curves out by hand: an entrance of 0.7 s, or one set by
// the character count for the typewriter, and an exit fade over the last 0.5 s. The frame size
// below scales the slide offsets and the blur.
constexpr double W = 1920;
constexpr double H = 1080;

// tIn has an upper limit of holdStart + hold - 1 and a lower limit of holdStart, and the lower one
// wins when they cross. A hold of 0.8 from 10 puts the upper limit at 9.8, so the text enters at
// 10. tOut is the end of the hold in every case.
TEST(TextWindowTest, EntersAfterTheDelayWithinTheHold) {
    struct Case {
        double holdStart, hold, delay, tIn, tOut;
    };
    const Case cases[] = {
        {10, 4, 0.3, 10.3, 14},   // the usual delay
        {10, 4, 10, 13, 14},      // never later than 1 s before the hold ends
        {10, 4, -2, 10, 14},      // never before the hold starts
        {10, 0.8, 0.3, 10, 10.8}, // a hold under 1 s: always at its start
        {10, 0.8, 5, 10, 10.8},   {0, 1, 0.5, 0, 1},
    };
    for (const Case& c : cases) {
        const TextWindow w = textWindow(c.holdStart, c.hold, c.delay);
        EXPECT_DOUBLE_EQ(w.tIn, c.tIn) << c.holdStart << " " << c.hold << " " << c.delay;
        EXPECT_DOUBLE_EQ(w.tOut, c.tOut) << c.holdStart << " " << c.hold << " " << c.delay;
    }
}

// Entrance alpha is 1 - (1 - p)^3 with p = (t - tIn) / 0.7; exit alpha is q * q * (3 - 2q) with q
// = (tOut - t) / 0.5. At 13.9 q is 0.2, which gives 0.04 * 2.6 = 0.104. Both ends of the window
// still yield a state, with alpha 0.
TEST(TextFrameStateTest, FadeRisesOverTheEntranceAndFallsOverTheLastHalfSecond) {
    const TextWindow window = textWindow(10, 4, 0.3);
    struct Case {
        double t;
        std::optional<double> alpha; // none: not drawn at all
    };
    const Case cases[] = {
        {10.29, std::nullopt},
        {10.3, 0.0},
        {10.3 + 0.35, 1 - 0.125}, // e at p = 0.5 is 1 - 0.5^3
        {11.0, 1.0},
        {12.0, 1.0},
        {13.5, 1.0},
        {13.75, 0.5}, // smoothstep at q = 0.5
        {13.9, 0.2 * 0.2 * (3 - 0.4)},
        {14.0, 0.0}, // still in its window, fully faded out
        {14.01, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto state = textFrameState(TextEffect::fade, 12, window, c.t, 0.075, W, H);
        // Must stop the test on a mismatch, because the block below dereferences c.alpha after
        // testing state alone.
        ASSERT_EQ(state.has_value(), c.alpha.has_value()) << c.t;
        if (state) {
            EXPECT_NEAR(state->alpha, *c.alpha, 1e-9) << c.t;
        }
    }
}

// At 14.0 alpha is still 1 where the fade has reached 0: without an effect there is no exit ramp,
// and the text is simply gone by 14.001.
TEST(TextFrameStateTest, EffectNoneIsOpaqueForItsWholeWindow) {
    const TextWindow window{10.3, 14};
    for (double t : {10.3, 10.5, 13.9, 14.0}) {
        const auto state = textFrameState(TextEffect::none, 12, window, t, 0.075, W, H);
        ASSERT_TRUE(state) << t;
        EXPECT_EQ(state->alpha, 1.0) << t;
        EXPECT_EQ(state->scale, 1.0);
        EXPECT_EQ(state->dx, 0.0);
        EXPECT_EQ(state->dy, 0.0);
    }
    EXPECT_FALSE(textFrameState(TextEffect::none, 12, window, 14.001, 0.075, W, H));
}

// Each effect at the start of its entrance, halfway and once it is over.
TEST(TextFrameStateTest, EachEffectMovesFromItsStartToRest) {
    const double e = 1 - 0.125; // eased progress at p = 0.5
    struct Expect {
        double alpha, dx, dy, scale, sigma, wipe;
    };
    struct Case {
        TextEffect effect;
        Expect start, half;
    };
    const double size = 0.1;
    // Back easing 1 + 2.70158 u^3 + 1.70158 u^2 at u = p - 1 = -0.5 gives about 1.0877. Stretched
    // over the scale range 0.4 to 1 that is 0.4 + 0.6 * 1.0877 = 1.0526, already past full size at
    // halfway.
    const double popHalf = 0.4 + 0.6 * (1 + 2.70158 * -0.125 + 1.70158 * 0.25);
    // Offsets shrink with 1 - e = 0.125: slideUp goes from -54 to -6.75 px and slideLeft from
    // -115.2 to -14.4. The wipe keeps alpha at 1 from the start because a fraction of 0 already
    // hides the text.
    const Case cases[] = {
        {TextEffect::fade, {0, 0, 0, 1, 0, 1}, {e, 0, 0, 1, 0, 1}},
        {TextEffect::slideUp, {0, 0, -0.05 * H, 1, 0, 1}, {e, 0, -0.05 * H * (1 - e), 1, 0, 1}},
        {TextEffect::slideLeft, {0, -0.06 * W, 0, 1, 0, 1}, {e, -0.06 * W * (1 - e), 0, 1, 0, 1}},
        {TextEffect::zoomIn, {0, 0, 0, 0.8, 0, 1}, {e, 0, 0, 0.8 + 0.2 * e, 0, 1}},
        {TextEffect::pop, {0, 0, 0, 0.4, 0, 1}, {1, 0, 0, popHalf, 0, 1}},
        {TextEffect::blurIn, {0, 0, 0, 1, 0.45 * size * H, 1}, {e, 0, 0, 1, 0.45 * size * H * (1 - e), 1}},
        {TextEffect::wipe, {1, 0, 0, 1, 0, 0}, {1, 0, 0, 1, 0, 1 - 0.125}},
    };
    // The exit of this window begins at 9.5, so no sampled time mixes exit fading into the
    // entrance values.
    const TextWindow window{0, 10};
    for (const Case& c : cases) {
        for (const auto& [t, x] :
             {std::pair{0.0, c.start}, std::pair{0.35, c.half}, std::pair{0.7, Expect{1, 0, 0, 1, 0, 1}},
              std::pair{5.0, Expect{1, 0, 0, 1, 0, 1}}}) {
            const auto s = textFrameState(c.effect, 12, window, t, size, W, H);
            ASSERT_TRUE(s);
            SCOPED_TRACE(testing::Message() << "effect " << static_cast<int>(c.effect) << " t " << t);
            EXPECT_NEAR(s->alpha, x.alpha, 1e-9);
            EXPECT_NEAR(s->dx, x.dx, 1e-9);
            EXPECT_NEAR(s->dy, x.dy, 1e-9);
            EXPECT_NEAR(s->scale, x.scale, 1e-9);
            EXPECT_NEAR(s->blurSigma, x.sigma, 1e-9);
            EXPECT_NEAR(s->wipeFraction, x.wipe, 1e-9);
            EXPECT_EQ(s->visibleCount, 12);
        }
    }
}

// The easing peaks near p = 0.58 at about 1.1, which makes the scale about 1.06; steps of 0.01 s
// are fine enough to catch a value above 1.05. Alpha follows 3p up to 1, so p = 1/6 gives 0.5.
TEST(TextFrameStateTest, PopOvershootsBeforeSettlingAndFadesInOverAThird) {
    const TextWindow window{0, 10};
    double largest = 0;
    for (int i = 0; i <= 70; ++i) {
        const auto s = textFrameState(TextEffect::pop, 5, window, i * 0.01, 0.1, W, H);
        ASSERT_TRUE(s);
        largest = std::max(largest, s->scale);
    }
    EXPECT_GT(largest, 1.05);
    EXPECT_NEAR(textFrameState(TextEffect::pop, 5, window, 0.7 / 6, 0.1, W, H)->alpha, 0.5, 1e-9);
    // The extra 1e-9 moves t just past p = 1/3, so rounding cannot leave alpha a hair under 1 in
    // this exact comparison.
    EXPECT_EQ(textFrameState(TextEffect::pop, 5, window, 0.7 / 3 + 1e-9, 0.1, W, H)->alpha, 1.0);
}

TEST(TextFrameStateTest, BlurStopsOnceSigmaIsSmall) {
    // sigma = 0.45 * 0.01 * 1080 * (1 - e) = 4.86 (1 - e): 0.3 is passed at 1 - e = 0.0617.
    const TextWindow window{0, 10};
    // Inverts e = 1 - (1 - p)^3 to p = 1 - cbrt(1 - e); times 0.7 this is the moment at which that
    // share of the blur remains. The two moments lie on either side of the cut-off.
    const double pLate = 1 - std::cbrt(0.05);  // 1 - e = 0.05, sigma 0.243
    const double pEarly = 1 - std::cbrt(0.07); // sigma 0.34
    EXPECT_EQ(textFrameState(TextEffect::blurIn, 5, window, pLate * 0.7, 0.01, W, H)->blurSigma, 0.0);
    EXPECT_NEAR(textFrameState(TextEffect::blurIn, 5, window, pEarly * 0.7, 0.01, W, H)->blurSigma,
                4.86 * 0.07, 1e-9);
}

TEST(TextFrameStateTest, TypewriterTypesOneClusterAfterAnotherAndHoldsItsDuration) {
    struct Case {
        int characters;
        double duration;
    };
    // The durations fit 0.06 s a character held between 0.5 and 2.5 s: 20 characters give 1.2, 5
    // would give 0.3 and are raised to 0.5, 60 would give 3.6 and are cut to 2.5.
    const Case cases[] = {{20, 1.2}, {5, 0.5}, {60, 2.5}, {1, 0.5}};
    const TextWindow window{2, 12};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.characters);
        EXPECT_NEAR(entranceDuration(TextEffect::typewriter, c.characters), c.duration, 1e-12);
        EXPECT_FALSE(textFrameState(TextEffect::typewriter, c.characters, window, 2, 0.05, W, H))
            << "nothing is typed at the entrance time";
        // For 20 characters and k = 3 the time is 2 + 1.2 * 2 / 20 = 2.12 plus 1e-9, and three
        // characters show. Alpha stays 1 because characters appear whole, with no entrance fade.
        for (int k = 1; k <= c.characters; ++k) {
            // Just after k - 1 of n of the duration the k-th character shows.
            const double t = 2 + c.duration * (k - 1) / c.characters + 1e-9;
            const auto s = textFrameState(TextEffect::typewriter, c.characters, window, t, 0.05, W, H);
            ASSERT_TRUE(s);
            EXPECT_EQ(s->visibleCount, k);
            EXPECT_EQ(s->alpha, 1.0);
        }
        EXPECT_EQ(textFrameState(TextEffect::typewriter, c.characters, window, 2 + c.duration, 0.05, W, H)
                      ->visibleCount,
                  c.characters);
    }
    // The exit fades typed text like every other effect.
    EXPECT_NEAR(textFrameState(TextEffect::typewriter, 20, window, 11.75, 0.05, W, H)->alpha, 0.5, 1e-9);
    // Other effects take 0.7 s whatever the length.
    EXPECT_EQ(entranceDuration(TextEffect::fade, 60), 0.7);
}

} // namespace
} // namespace slideengine
