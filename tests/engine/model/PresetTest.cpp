// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/ModelDecodeError.h"
#include "engine/model/Preset.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <thread>
#include <vector>

using namespace slideengine;
using K = TransitionKind;

namespace {

// Fixes the numbers and transition lists of the built-in presets, their lookup by id, the
// independence of copies, and their JSON form. The expected values are written out here, except
// that the random preset is compared with allTransitionKinds itself. Later tests rely on these
// values, such as the four transitions of wedding.
TEST(Preset, BuiltInsHoldTheirExactValues) {
    struct Row {
        Preset preset;
        const char* id;
        const char* name;
        double slide, transition, zoom, fitZoom, pan;
        std::vector<TransitionKind> kinds;
    };
    // Rows follow the order of Preset::all() and are matched by index, so moving a preset in that
    // list fails here even if its values stay the same.
    const Row rows[] = {
        {Preset::wedding(), "wedding", "Cưới", 5.0, 1.5, 1.08, 1.04, 0.4,
         {K::dissolve, K::fadeThroughBlack, K::blurDissolve, K::zoomCrossfade}},
        {Preset::yearbook(), "yearbook", "Kỷ yếu", 3.5, 0.9, 1.12, 1.06, 0.6,
         {K::pushLeft, K::pushRight, K::pushUp, K::pushDown, K::slideLeft, K::slideRight, K::dissolve,
          K::zoomCrossfade, K::swipe, K::barsSwipe}},
        {Preset::travel(), "travel", "Du lịch", 4.0, 1.0, 1.15, 1.06, 0.7,
         {K::pushLeft, K::pushRight, K::pushUp, K::pushDown, K::zoomCrossfade, K::blurDissolve, K::swipe,
          K::pageCurl, K::dissolve, K::ripple}},
        {Preset::event(), "event", "Sự kiện", 3.5, 0.8, 1.1, 1.06, 0.5,
         {K::dissolve, K::pushLeft, K::pushRight, K::slideLeft, K::slideRight, K::zoomCrossfade, K::flash,
          K::blurDissolve, K::barsSwipe}},
        {Preset::classic(), "classic", "Classic", 4.0, 1.2, 1.1, 1.06, 0.5,
         {K::dissolve, K::fadeThroughBlack, K::blurDissolve, K::zoomCrossfade, K::pushLeft, K::pushRight}},
        {Preset::random(), "random", "Ngẫu nhiên", 4.0, 1.0, 1.12, 1.06, 0.6,
         {allTransitionKinds.begin(), allTransitionKinds.end()}},
    };
    const std::vector<Preset> all = Preset::all();
    ASSERT_EQ(all.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(r.id);
        EXPECT_EQ(all[i], r.preset);
        EXPECT_EQ(r.preset.id, r.id);
        EXPECT_EQ(r.preset.name, r.name);
        // EXPECT_EQ on doubles asks for the identical value, so a result that is merely close does
        // not pass.
        EXPECT_EQ(r.preset.slideDuration, r.slide);
        EXPECT_EQ(r.preset.transitionDuration, r.transition);
        EXPECT_EQ(r.preset.zoomMax, r.zoom);
        EXPECT_EQ(r.preset.fitZoomMax, r.fitZoom);
        EXPECT_EQ(r.preset.panAmount, r.pan);
        // The threshold is the same for all presets, so it has no column in the table.
        EXPECT_EQ(r.preset.fillThreshold, 1.25);
        EXPECT_EQ(r.preset.transitions, r.kinds);
    }
}

// Only letter case is ignored. Spaces are not trimmed, longer words do not match, and the display
// name "Cưới" is not an id. The dotted capital in "WEDDİNG" does not match either: its full
// Unicode lower-case form is i followed by a combining dot, not a plain i.
TEST(Preset, NamedMatchesTheIdInAnyCaseAndNothingElse) {
    struct Case { const char* text; std::optional<const char*> id; };
    const Case cases[] = {
        {"wedding", "wedding"}, {"Wedding", "wedding"}, {"WEDDING", "wedding"}, {"rAnDoM", "random"},
        {"YEARBOO\u212A", "yearbook"}, // KELVIN SIGN lower-cases to k
        {"wedding ", std::nullopt}, {" wedding", std::nullopt}, {"Cưới", std::nullopt}, {"", std::nullopt},
        {"weddings", std::nullopt}, {"WEDDİNG", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto found = Preset::named(c.text);
        if (c.id) {
            // Ends the test when nothing was found, since the next line dereferences the optional.
            ASSERT_TRUE(found.has_value()) << c.text;
            EXPECT_EQ(found->id, *c.id) << c.text;
        } else {
            EXPECT_FALSE(found.has_value()) << c.text;
        }
    }
    EXPECT_EQ(Preset::named("WEDDING"), Preset::wedding());
}

TEST(Preset, CopiesAreIndependentAndFirstUseIsThreadSafe) {
    Preset changed = Preset::wedding();
    changed.transitions.clear();
    EXPECT_EQ(Preset::wedding().transitions.size(), 4u);
    std::vector<std::thread> threads;
    std::vector<std::vector<Preset>> seen(8);
    // Each thread writes only its own element, and the vector is not resized while they run, so no
    // lock is needed. The index is captured by value because the loop keeps changing it.
    for (size_t i = 0; i < seen.size(); ++i) threads.emplace_back([&seen, i] { seen[i] = Preset::all(); });
    // Joining comes before reading the results, and destroying a thread that is still joinable
    // would end the program.
    for (auto& t : threads) t.join();
    for (const auto& list : seen) EXPECT_EQ(list, Preset::all());
}

// Presets have no decoding defaults. Each key is erased from a new copy, so exactly one is missing
// at a time.
TEST(Preset, JsonNeedsAllNineKeysAndValidKinds) {
    const nlohmann::json written = Preset::travel().toJson();
    EXPECT_EQ(written["transitions"][7], "pageCurl");
    EXPECT_EQ(Preset::fromJson(written), Preset::travel());
    for (const char* key : {"id", "name", "transitions", "slideDuration", "transitionDuration", "zoomMax",
                            "fitZoomMax", "panAmount", "fillThreshold"}) {
        nlohmann::json missing = written;
        missing.erase(key);
        EXPECT_THROW(Preset::fromJson(missing), ModelDecodeError) << key;
    }
    nlohmann::json badKind = written;
    // Replaces the fourth entry, pushDown, so the error path has to carry the zero-based index 3.
    badKind["transitions"][3] = "fadeToWhite";
    try {
        Preset::fromJson(badKind);
        ADD_FAILURE() << "decoded";
    } catch (const ModelDecodeError& error) {
        EXPECT_EQ(error.path(), "transitions[3]");
    }
}

} // namespace
