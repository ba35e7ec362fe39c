// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/ModelDecodeError.h"
#include "engine/model/TextLayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace slideengine;
using nlohmann::json;

namespace {

// Checks text layers that come from decoding, from the ready-made factories and from changing a
// copy. Decoding fills in whatever is missing, so even an empty object gives a complete layer. The
// id is generated when absent and takes part in equality and hashing, so two layers with the same
// content differ unless one is a copy of the other or was decoded from its JSON.
TEST(TextLayer, EmptyObjectDecodesToTheDefaultsWithAFreshId) {
    const TextLayer a = TextLayer::fromJson(json::object());
    const TextLayer b = TextLayer::fromJson(json::object());
    EXPECT_NE(a.id, b.id);
    // Two ids can differ while one of them is still the default-constructed value, so that is
    // ruled out separately.
    EXPECT_NE(a.id, Uuid());
    EXPECT_EQ(a.text, "");
    EXPECT_EQ(a.font, "System");
    EXPECT_TRUE(a.bold);
    EXPECT_EQ(a.size, 0.075);
    EXPECT_EQ(a.color, RGBAColor(1, 1, 1, 1));
    EXPECT_EQ(a.anchor, OverlayAnchor::bottom);
    EXPECT_TRUE(a.shadow);
    EXPECT_FALSE(a.outline);
    EXPECT_FALSE(a.background);
    EXPECT_EQ(a.backgroundColor, RGBAColor(0.05, 0.05, 0.08, 0.62));
    EXPECT_EQ(a.effect, TextEffect::fade);
    EXPECT_EQ(a.delay, 0.3);
    // Null reads as missing.
    const TextLayer n = TextLayer::fromJson(json::parse(R"({"font": null, "color": null, "effect": null})"));
    EXPECT_EQ(n.font, "System");
    EXPECT_EQ(n.color, RGBAColor::white());
    EXPECT_EQ(n.effect, TextEffect::fade);
}

TEST(TextLayer, RoundTripKeepsEveryFieldAndWritesAllKeys) {
    TextLayer layer = TextLayer::lowerThird("Nguyễn Văn An\nKỹ sư");
    // lowerThird leaves outline, delay and color at their decoding defaults, where a lost key
    // would go unnoticed. Other values are set so that the round trip can detect it.
    layer.outline = true;
    layer.delay = 1.75;
    layer.color = RGBAColor{0.1, 0.2, 0.3, 0.4};
    const json written = layer.toJson();
    // The count matches the thirteen changes listed in EqualityAndHashCoverEveryField. A new field
    // needs an entry there and a new number here.
    EXPECT_EQ(written.size(), 13u);
    EXPECT_EQ(written["id"], layer.id.string());
    EXPECT_EQ(written["anchor"], "bottomLeft");
    EXPECT_EQ(written["effect"], "slideLeft");
    EXPECT_EQ(TextLayer::fromJson(json::parse(written.dump())), layer);
}

TEST(TextLayer, ReadyMadeLayers) {
    struct Row {
        TextLayer layer;
        const char* font; bool bold; double size; RGBAColor color; OverlayAnchor anchor;
        bool shadow; bool background; TextEffect effect;
    };
    // The columns hold what varies between the factories. What they share, such as no outline, the
    // barDark background colour and a delay of 0.3, is checked as constants in the loop.
    const Row rows[] = {
        {TextLayer::title("t"), "Avenir Next", true, 0.11, RGBAColor::white(), OverlayAnchor::center, true, false,
         TextEffect::zoomIn},
        {TextLayer::subtitle("t"), "System", false, 0.055, RGBAColor::white(), OverlayAnchor::bottom, true, false,
         TextEffect::fade},
        {TextLayer::lowerThird("t"), "Avenir Next", true, 0.05, RGBAColor::white(), OverlayAnchor::bottomLeft, false,
         true, TextEffect::slideLeft},
        {TextLayer::caption("t"), "Georgia", false, 0.045, RGBAColor{0.96, 0.8, 0.42, 1}, OverlayAnchor::topLeft, true,
         false, TextEffect::typewriter},
    };
    for (const auto& r : rows) {
        // The effect is different in each row, so its name is enough to tell which one failed.
        SCOPED_TRACE(rawValue(r.layer.effect));
        EXPECT_EQ(r.layer.text, "t");
        EXPECT_EQ(r.layer.font, r.font);
        EXPECT_EQ(r.layer.bold, r.bold);
        EXPECT_EQ(r.layer.size, r.size);
        EXPECT_EQ(r.layer.color, r.color);
        EXPECT_EQ(r.layer.anchor, r.anchor);
        EXPECT_EQ(r.layer.shadow, r.shadow);
        EXPECT_EQ(r.layer.background, r.background);
        EXPECT_EQ(r.layer.effect, r.effect);
        EXPECT_FALSE(r.layer.outline);
        EXPECT_EQ(r.layer.backgroundColor, RGBAColor::barDark());
        EXPECT_EQ(r.layer.delay, 0.3);
    }
    // Each call generates its own id, so the same text twice still gives two distinct layers.
    EXPECT_NE(TextLayer::title("a").id, TextLayer::title("a").id);
}

TEST(TextLayer, EqualityAndHashCoverEveryField) {
    const TextLayer base = TextLayer::title("Xin chào");
    // One change per field, each applied to a new copy of the base. A change must really differ
    // from what title() sets: the effect becomes wipe instead of zoomIn, and the delay 0 instead
    // of 0.3.
    const std::function<void(TextLayer&)> changes[] = {
        [](TextLayer& l) { l.id = Uuid::random(); },
        [](TextLayer& l) { l.text += "!"; },
        [](TextLayer& l) { l.font = "Georgia"; },
        [](TextLayer& l) { l.bold = !l.bold; },
        [](TextLayer& l) { l.size += 0.01; },
        [](TextLayer& l) { l.color.a = 0.5; },
        [](TextLayer& l) { l.anchor = OverlayAnchor::top; },
        [](TextLayer& l) { l.shadow = !l.shadow; },
        [](TextLayer& l) { l.outline = !l.outline; },
        [](TextLayer& l) { l.background = !l.background; },
        [](TextLayer& l) { l.backgroundColor.r = 0.9; },
        [](TextLayer& l) { l.effect = TextEffect::wipe; },
        [](TextLayer& l) { l.delay = 0; },
    };
    const std::hash<TextLayer> hash;
    for (size_t i = 0; i < std::size(changes); ++i) {
        TextLayer changed = base;
        changes[i](changed);
        EXPECT_NE(changed, base) << "field " << i + 1;
        // std::hash does not promise different hashes for unequal values, so this asks for more
        // than its contract. It is here to notice a field left out of the hash, which would make
        // both sides equal on every run.
        EXPECT_NE(hash(changed), hash(base)) << "field " << i + 1;
    }
    TextLayer copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(hash(copy), hash(base));
}

TEST(TextLayer, FontsAndEffectLabels) {
    const auto& fonts = TextLayer::fonts();
    // Stops the test if the size is wrong, because fonts[5] is read without a bounds check.
    ASSERT_EQ(fonts.size(), 9u);
    EXPECT_EQ(fonts.front(), "System");
    EXPECT_EQ(fonts[5], "Times New Roman");
    EXPECT_EQ(fonts.back(), "Menlo");
    struct Case { TextEffect effect; const char* raw; const char* label; };
    const Case cases[] = {
        {TextEffect::none, "none", "Không hiệu ứng"}, {TextEffect::fade, "fade", "Mờ dần"},
        {TextEffect::slideUp, "slideUp", "Trượt lên"}, {TextEffect::slideLeft, "slideLeft", "Trượt từ trái"},
        {TextEffect::zoomIn, "zoomIn", "Phóng to"},    {TextEffect::pop, "pop", "Bật nảy"},
        {TextEffect::blurIn, "blurIn", "Nhoè → rõ"},   {TextEffect::typewriter, "typewriter", "Đánh máy"},
        {TextEffect::wipe, "wipe", "Quét ngang"},
    };
    // The loop indexes allTextEffects by the table's size, so a mismatch has to end the test
    // first. Row order is checked as well.
    ASSERT_EQ(std::size(cases), allTextEffects.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allTextEffects[i], cases[i].effect);
        EXPECT_EQ(rawValue(cases[i].effect), cases[i].raw);
        // The label is separate Vietnamese text. JSON holds the raw name, such as "slideLeft", so
        // only raw names are read back.
        EXPECT_EQ(label(cases[i].effect), cases[i].label);
        EXPECT_EQ(textEffectFromRawValue(cases[i].raw), cases[i].effect);
    }
    EXPECT_EQ(textEffectFromRawValue("Fade"), std::nullopt);
}

} // namespace
