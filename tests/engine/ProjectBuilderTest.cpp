// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ProjectBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace slideengine;

namespace {

// Builds projects from fixed photos, presets and seeds and checks the layouts, motions,
// transitions and durations that come out. The photos are only descriptions, a URL and a pixel
// size. Several tests run a second SeededGenerator with the same seed beside the build and
// recompute the motion from it, so they fix the order and number of draws as well as the values.
// Slide ids differ between builds, so comparisons of whole builds first clear the ids or copy them
// across.
ImageInfo photo(const std::string& name, double width, double height) {
    ImageInfo info;
    info.url = "file:///photos/" + name;
    info.pixelSize = Size{width, height};
    return info;
}

RenderSettings hd() {
    return RenderSettings{1920, 1080, 30, VideoCodec::h264, std::nullopt, 0.5, 1.0};
}

// Landscape, portrait, landscape: aspects 1.5, 0.667 and 1.5 against a 16:9 frame, so the
// mismatches are 1.185, 2.667 and 1.185 and the middle slide alone gets the blurred background.
std::vector<ImageInfo> workedExamplePhotos() {
    return {photo("a.jpg", 3000, 2000), photo("b.jpg", 2000, 3000), photo("c.jpg", 3000, 2000)};
}

// The slides with ids cleared, for comparing two builds.
std::vector<Slide> withoutIds(std::vector<Slide> slides) {
    // The vector is taken by value, so the caller's slides keep their ids.
    for (auto& slide : slides) slide.id = Uuid();
    return slides;
}

TEST(ProjectBuilder, ReproducesTheWorkedExample) {
    const Project p = ProjectBuilder::build(workedExamplePhotos(), Preset::wedding(), hd(), std::nullopt,
                                            std::nullopt, std::nullopt, 1, "Album");
    struct Expected {
        LayoutMode layout;
        double startScale, endScale;
        // Empty for the last slide, which has no following slide to change to.
        std::optional<TransitionSpec> transition;
    };
    // The portrait slide zooms to 1.04 where the filled slides zoom to 1.08, and the third slide
    // zooms out because its coin fell the other way. The specs are compared whole, so a draw
    // added, dropped or moved in the builder shows up in these rows.
    const Expected expected[] = {
        {LayoutMode::fill, 1, 1.08, TransitionSpec{TransitionKind::dissolve, 1.5, 761328607}},
        {LayoutMode::fitBlurredBackground, 1, 1.04, TransitionSpec{TransitionKind::fadeThroughBlack, 1.5, 952268050}},
        {LayoutMode::fill, 1.08, 1, std::nullopt},
    };
    // Stops the test on a wrong count, since the loop below indexes three slides.
    ASSERT_EQ(p.slides.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Slide& s = p.slides[i];
        SCOPED_TRACE("slide " + std::to_string(i));
        EXPECT_EQ(s.layout, expected[i].layout);
        // A motion of another kind gives a null pointer here, and the assertion ends the test
        // before the next lines dereference it.
        ASSERT_NE(s.motion.asKenBurns(), nullptr);
        // The scales are compared exactly because they are 1 or a preset's zoom limit, with no
        // arithmetic in between.
        EXPECT_EQ(s.motion.asKenBurns()->startScale, expected[i].startScale);
        EXPECT_EQ(s.motion.asKenBurns()->endScale, expected[i].endScale);
        EXPECT_EQ(s.transition, expected[i].transition);
        // No slide duration was passed to the build, so this is the default that applies with this
        // preset.
        EXPECT_EQ(s.duration, 5.0);
        EXPECT_EQ(s.imageURL, workedExamplePhotos()[i].url);
        EXPECT_TRUE(s.texts.empty());
    }
    const KenBurns& first = *p.slides[0].motion.asKenBurns();
    // The pans are computed from draws and written here with ten decimals, hence the tolerance.
    EXPECT_NEAR(first.startPan.x, 0.2875888206, 1e-10);
    EXPECT_NEAR(first.startPan.y, -0.3745327732, 1e-10);
    // The end pan is half the difference between the second and the first draw. Worked back, the
    // second x draw was 2 * -0.2490 + 0.2876 = -0.2105, inside the preset's pan range of 0.4
    // either way.
    EXPECT_NEAR(first.endPan.x, -0.2490378242, 1e-10);
    EXPECT_NEAR(first.endPan.y, 0.2461745791, 1e-10);

    EXPECT_EQ(p.formatVersion, 1);
    EXPECT_EQ(p.name, "Album");
    EXPECT_EQ(p.presetID, "wedding");
    EXPECT_EQ(p.seed, 1u);
    EXPECT_EQ(p.settings, hd());
    EXPECT_FALSE(p.music.has_value());
    EXPECT_FALSE(p.logo.has_value());
}

} // namespace

namespace {

TEST(ProjectBuilder, EqualInputsGiveEqualProjectsApartFromIds) {
    const auto build = [](std::uint64_t seed) {
        return ProjectBuilder::build(workedExamplePhotos(), Preset::travel(), hd(), 3.0, 0.75,
                                     MusicTrack{"file:///m.mp3", 1, 0, 2, true}, seed, "x");
    };
    const Project a = build(99);
    const Project b = build(99);
    // Fresh ids alone make the two projects unequal.
    EXPECT_NE(a, b);
    for (size_t i = 0; i < a.slides.size(); ++i) EXPECT_NE(a.slides[i].id, b.slides[i].id);
    // With a's ids copied over, the comparison covers everything else in the project, slides and
    // music included.
    Project bWithAIds = b;
    for (size_t i = 0; i < a.slides.size(); ++i) bWithAIds.slides[i].id = a.slides[i].id;
    EXPECT_EQ(bWithAIds, a);
    EXPECT_EQ(a.music, (MusicTrack{"file:///m.mp3", 1, 0, 2, true}));
    EXPECT_EQ(a.slides[0].duration, 3.0);
    // The explicit durations win over the defaults. The first of three slides has a transition, so
    // the optional can be dereferenced.
    EXPECT_EQ(a.slides[0].transition->duration, 0.75);

    // Another seed changes motions and transitions but never layouts.
    const Project c = build(100);
    // Ids must be cleared first, or this would hold even if the seed had no effect.
    EXPECT_NE(withoutIds(c.slides), withoutIds(a.slides));
    for (size_t i = 0; i < a.slides.size(); ++i) EXPECT_EQ(c.slides[i].layout, a.slides[i].layout);
}

// Replays the draws of one slide without a transition: a coin and four doubles.
KenBurns replayMotion(SeededGenerator& g, double zoom, double pan) {
    const bool zoomIn = g.nextBool();
    // Each declarator is evaluated in turn, so the draws come in the order x1, y1, x2, y2. As
    // arguments of an ordinary function call their order would be unspecified and the replay could
    // drift from the build.
    const double x1 = g.nextDouble(-pan, pan), y1 = g.nextDouble(-pan, pan);
    const double x2 = g.nextDouble(-pan, pan), y2 = g.nextDouble(-pan, pan);
    // Halving the difference keeps the end pan within the same range as the draws: at the
    // extremes, (pan - -pan) * 0.5 = pan.
    return KenBurns{zoomIn ? 1 : zoom, zoomIn ? zoom : 1, Vec2{x1, y1}, Vec2{(x2 - x1) * 0.5, (y2 - y1) * 0.5}};
}

TEST(ProjectBuilder, WithoutTransitionsEachSlideMakesFiveDraws) {
    // Identical photos give each slide the same layout and zoom limit, so differences between
    // slides come from the draws alone.
    const std::vector<ImageInfo> photos(4, photo("a.jpg", 3000, 2000));
    const Preset preset = Preset::classic();
    // Zero, negative and NaN durations all mean no transitions. NaN needs its own case because it
    // compares false with any number.
    for (double td : {0.0, -1.0, std::nan("")}) {
        const Project p =
            ProjectBuilder::build(photos, preset, hd(), std::nullopt, td, std::nullopt, 5, "x");
        // One generator serves all slides of a project, five draws each, so slide 2 starts at the
        // eleventh draw. A single extra draw in the build would put the following slides out of
        // step.
        SeededGenerator g(5);
        for (const auto& slide : p.slides) {
            EXPECT_FALSE(slide.transition.has_value()) << "td " << td;
            EXPECT_EQ(*slide.motion.asKenBurns(), replayMotion(g, preset.zoomMax, preset.panAmount)) << "td " << td;
        }
    }
    // With transitions the second slide's motion comes from later draws.
    const Project withTransitions = ProjectBuilder::build(photos, preset, hd(), std::nullopt, std::nullopt,
                                                          std::nullopt, 5, "x");
    const Project without = ProjectBuilder::build(photos, preset, hd(), std::nullopt, 0.0, std::nullopt, 5, "x");
    // A slide's motion is drawn before its transition, so the first slide is the same in both
    // builds and the second is the first to differ.
    EXPECT_EQ(withTransitions.slides[0].motion, without.slides[0].motion);
    EXPECT_NE(withTransitions.slides[1].motion, without.slides[1].motion);
    EXPECT_FALSE(withTransitions.slides.back().transition.has_value());
}

TEST(ProjectBuilder, OnePhotoAndNoPhotos) {
    const Project one = ProjectBuilder::build({photo("a.jpg", 3000, 2000)}, Preset::wedding(), hd(), std::nullopt,
                                              std::nullopt, std::nullopt, 1, "x");
    ASSERT_EQ(one.slides.size(), 1u);
    EXPECT_FALSE(one.slides[0].transition.has_value());
    SeededGenerator g(1);
    // 1.08 and 0.4 are the wedding preset's zoom and pan limits for a filled slide.
    EXPECT_EQ(*one.slides[0].motion.asKenBurns(), replayMotion(g, 1.08, 0.4));

    const Project none = ProjectBuilder::build({}, Preset::wedding(), hd(), std::nullopt, std::nullopt,
                                               std::nullopt, 1, "Trống");
    // An empty photo list is not an error: the project still carries its preset and name.
    EXPECT_TRUE(none.slides.empty());
    EXPECT_EQ(none.presetID, "wedding");
    EXPECT_EQ(none.name, "Trống");
}

TEST(ProjectBuilder, ConsecutiveTransitionsDifferWithTheRandomPreset) {
    const std::vector<ImageInfo> photos(40, photo("a.jpg", 1920, 1080));
    for (std::uint64_t seed = 0; seed < 50; ++seed) {
        const Project p = ProjectBuilder::build(photos, Preset::random(), hd(), std::nullopt, std::nullopt,
                                                std::nullopt, seed, "x");
        // Stops before the last slide, whose transition is empty. Forty photos give 39 transitions
        // and so 38 neighbouring pairs for each seed.
        for (size_t i = 1; i + 1 < p.slides.size(); ++i)
            ASSERT_NE(p.slides[i].transition->kind, p.slides[i - 1].transition->kind) << "seed " << seed;
    }
    Preset single = Preset::event();
    // With one kind to choose from, the rule against repeats gives way and the same kind is used
    // throughout.
    single.transitions = {TransitionKind::ripple};
    const Project p = ProjectBuilder::build(photos, single, hd(), std::nullopt, std::nullopt, std::nullopt, 3, "x");
    for (size_t i = 0; i + 1 < p.slides.size(); ++i) EXPECT_EQ(p.slides[i].transition->kind, TransitionKind::ripple);
}

TEST(ProjectBuilder, LayoutsFollowTheShapeMismatch) {
    // The mismatch is the larger aspect divided by the smaller, so swapping image and frame gives
    // the same layout. Up to and including 1.25 the photo fills the frame.
    struct Case { double imageAspect, frameAspect; LayoutMode expected; };
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {1.5, 16.0 / 9.0, LayoutMode::fill},                 // 3:2 in 16:9, mismatch 1.185
        {2.0 / 3.0, 16.0 / 9.0, LayoutMode::fitBlurredBackground}, // portrait, 2.667
        {1.25, 1.0, LayoutMode::fill},                       // exactly the threshold
        {1.0, 1.25, LayoutMode::fill},
        {1.2500001, 1.0, LayoutMode::fitBlurredBackground},
        {1.5, inf, LayoutMode::fitBlurredBackground},        // zero frame height
        {std::nan(""), 1.0, LayoutMode::fitBlurredBackground},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProjectBuilder::resolveLayout(c.imageAspect, c.frameAspect, Preset::wedding()), c.expected)
            << c.imageAspect << " in " << c.frameAspect;

    RenderSettings square{1000, 1000, 30, VideoCodec::h264, std::nullopt, 0, 0};
    RenderSettings flat = square;
    // A zero height makes the frame aspect infinite, so no photo can match it.
    flat.height = 0;
    // In the square frame the mismatches are 1.25, exactly the threshold, then 1, then 2.
    const std::vector<ImageInfo> photos{photo("a", 1250, 1000), photo("b", 1000, 1000), photo("thin", 2, 0.5)};
    const Project p = ProjectBuilder::build(photos, Preset::wedding(), square, std::nullopt, std::nullopt,
                                            std::nullopt, 0, "x");
    EXPECT_EQ(p.slides[0].layout, LayoutMode::fill);
    EXPECT_EQ(p.slides[1].layout, LayoutMode::fill);
    EXPECT_EQ(p.slides[2].layout, LayoutMode::fitBlurredBackground); // height 0.5 counts as 1: aspect 2
    const Project fitted = ProjectBuilder::build(photos, Preset::wedding(), flat, std::nullopt, std::nullopt,
                                                 std::nullopt, 0, "x");
    for (const auto& slide : fitted.slides) {
        EXPECT_EQ(slide.layout, LayoutMode::fitBlurredBackground);
        // The larger of the two scales is compared, so the check works whichever way the slide
        // zooms.
        EXPECT_EQ(slide.motion.asKenBurns()->maxScale(), Preset::wedding().fitZoomMax);
    }
}

TEST(ProjectBuilder, PickTransitionCandidates) {
    using K = TransitionKind;
    struct Case {
        std::vector<K> list;
        std::optional<K> previous;
        // Whether the call may advance the generator. An unexpected draw would shift the later
        // motions of a whole project.
        bool draws;
        std::optional<K> expected; // when the outcome does not depend on the draw
    };
    const Case cases[] = {
        {{}, std::nullopt, false, K::dissolve},
        {{}, K::ripple, false, K::dissolve},
        {{K::ripple}, K::ripple, true, K::ripple},                 // a one-entry list repeats, and draws
        {{K::flash, K::flash}, K::flash, false, K::dissolve},      // nothing left: no draw
        {{K::flash, K::mod}, K::flash, true, K::mod},
        {{K::flash, K::mod, K::flash}, K::mod, true, K::flash},
        {{K::flash, K::mod}, std::nullopt, true, std::nullopt},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SeededGenerator g(11);
        // A copy of the untouched state: comparing it after the call shows whether a draw was
        // made, whatever its value.
        const SeededGenerator start = g;
        const K picked = ProjectBuilder::pickTransition(c.list, c.previous, g);
        EXPECT_EQ(g != start, c.draws) << "case " << i;
        if (c.expected) {
            EXPECT_EQ(picked, *c.expected) << "case " << i;
        }
        // Dissolve is accepted even when it is not in the list, as it is the fallback when no
        // candidate is left.
        EXPECT_TRUE(c.list.empty() || picked == K::dissolve ||
                    std::find(c.list.begin(), c.list.end(), picked) != c.list.end()) << "case " << i;
    }
    // The draw indexes the candidates in list order: seed 0 draws index 1 of 18.
    std::vector<K> all(allTransitionKinds.begin(), allTransitionKinds.end());
    SeededGenerator g(0);
    // The previous kind, dissolve, is removed before the draw, which leaves the 18 candidates.
    EXPECT_EQ(ProjectBuilder::pickTransition(all, K::dissolve, g), K::barsSwipe);
}

TEST(ProjectBuilder, SlideDurationToFit) {
    struct Case { double total; std::int64_t count; double transition; double expected; };
    // The result is (total - (count - 1) * transition) / count: 20 s with 4 slides gives (20 -
    // 1.5) / 4 = 4.625. A count of zero or less gives 0. Transitions longer than the total give a
    // negative result, which is not clamped: (1 - 2) / 3.
    const Case cases[] = {
        {20, 4, 0.5, 4.625}, {20, 0, 0.5, 0}, {20, -3, 0.5, 0}, {10, 1, 2, 10}, {1, 3, 1, -1.0 / 3},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ProjectBuilder::slideDuration(c.total, c.count, c.transition), c.expected)
            << c.total << " / " << c.count;
}

} // namespace
