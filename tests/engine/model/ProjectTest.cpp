// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/Project.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace slideengine;
using nlohmann::json;

namespace {

// True when some value anywhere in the document is null.
bool holdsNull(const json& value) {
    if (value.is_null()) return true;
    // Iterating over an object visits its values, so a null inside an array inside an object is
    // found as well.
    if (value.is_structured())
        for (const auto& item : value)
            if (holdsNull(item)) return true;
    return false;
}

// Builds the project that the tests below copy and alter. Music, logo and bitrate are set, and
// many values are hard to carry through text: the largest 64-bit seed, quotes and line breaks in
// strings, 1e-300 and negative zero. Slide ids are random, so two calls give unequal projects;
// compare against a copy of one result.
Project fullProject() {
    Project p;
    p.formatVersion = 2;
    p.name = "Kỷ niệm \"10\" năm";
    p.presetID = "travel";
    p.seed = std::numeric_limits<std::uint64_t>::max();
    p.settings = RenderSettings{3840, 2160, 60, VideoCodec::hevc, std::int64_t{40000000}, 0.75, 2.5};
    Slide first{Uuid::random(),
                "file:///home/an/%E1%BA%A2nh/IMG_0001.HEIC",
                4.25,
                LayoutMode::fitBlurredBackground,
                MotionKind::kenBurns(KenBurns{1.06, 1, Vec2{-0.5999999999999999, 0.1}, Vec2{1e-300, -0.0}}),
                TransitionSpec{TransitionKind::blurDissolve, 0.9, std::numeric_limits<std::uint32_t>::max()},
                {TextLayer::title("Đà Lạt"), TextLayer::caption("dòng 1\ndòng 2")}};
    // Covers the empty side: no motion, no transition and no texts. The negative duration must
    // survive a round trip as it is, since it is raised only when the timeline is computed.
    Slide second{Uuid::random(), "file:///p/b.png", -2, LayoutMode::automatic, MotionKind::none(), std::nullopt, {}};
    p.slides = {first, second};
    p.music = MusicTrack{"file:///m/nh%E1%BA%A1c.mp3", 0.25, 1.5, 3, false};
    p.logo = LogoOverlay{"file:///l/logo.png", OverlayAnchor::bottomLeft, 0.2, 0.5, 0.01};
    return p;
}

TEST(ProjectJson, RoundTripsExtremeValuesThroughText) {
    const Project original = fullProject();
    const std::string text = original.toJson().dump();
    // Decoding starts from parsed text and not from the toJson result, which would still hold the
    // numbers in memory and prove nothing about how they are printed.
    const json parsed = json::parse(text);
    // nlohmann::json prints NaN and infinity as null, and absent optionals must be left out, so a
    // null here means that a value was lost.
    EXPECT_FALSE(holdsNull(parsed)) << text;
    // Read as unsigned because 2^64 - 1 does not fit a signed integer, and a double would round it
    // to 2^64.
    EXPECT_EQ(parsed["seed"].get<std::uint64_t>(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(parsed["slides"][0]["transition"]["variant"].get<std::uint64_t>(), 4294967295u);
    const Project decoded = Project::fromJson(parsed);
    EXPECT_EQ(decoded, original);
    EXPECT_EQ(decoded.formatVersion, 2);
}

// Only absent optionals lose their key. An empty list of texts is still written as [], and the
// absence of motion as {"none": {}}, because a slide without a motion key does not decode.
TEST(ProjectJson, AbsentOptionalsAreLeftOut) {
    Project p = fullProject();
    p.music.reset();
    p.logo.reset();
    p.settings.bitrate.reset();
    const json written = p.toJson();
    EXPECT_FALSE(written.contains("music"));
    EXPECT_FALSE(written.contains("logo"));
    EXPECT_FALSE(written["settings"].contains("bitrate"));
    EXPECT_FALSE(written["slides"][1].contains("transition"));
    EXPECT_EQ(written["slides"][1]["texts"], json::array());
    EXPECT_EQ(written["slides"][1]["motion"], json::parse(R"({"none": {}})"));
    EXPECT_EQ(written["slides"][0]["id"].get<std::string>(), p.slides[0].id.string());
    EXPECT_EQ(Project::fromJson(written), p);
}

// Missing, null and unknown keys are all accepted here. Unknown ones are dropped, so "extra" does
// not come back when the slide is written again.
TEST(ProjectJson, MissingOrNullOptionalKeysReadAsTheirDefaults) {
    const json slide = json::parse(R"({"id": "e621e1f8-c36c-495a-93fc-0c247a3e6e5f", "imageURL": "file:///a.jpg",
        "duration": 3, "layout": "fill", "motion": {"none": {"ignored": 1}}, "transition": null, "extra": [1]})");
    const Slide decoded = Slide::fromJson(slide);
    EXPECT_TRUE(decoded.texts.empty());
    EXPECT_FALSE(decoded.transition.has_value());
    EXPECT_TRUE(decoded.motion.isNone());
    EXPECT_EQ(decoded.id.string(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    const json rewritten = decoded.toJson();
    EXPECT_EQ(rewritten["texts"], json::array());
    EXPECT_FALSE(rewritten.contains("transition"));
    EXPECT_FALSE(rewritten.contains("extra"));

    struct MusicCase { const char* text; MusicTrack expected; };
    // After the url come volume, fade-in, fade-out and loop, with the defaults 1, 0, 2 and true.
    // The last row shows that an explicit 0 is kept and not mistaken for a missing value.
    const MusicCase music[] = {
        {R"({"url": "file:///m.mp3"})", MusicTrack{"file:///m.mp3", 1.0, 0.0, 2.0, true}},
        {R"({"url": "file:///m.mp3", "loop": false, "volume": null})", MusicTrack{"file:///m.mp3", 1.0, 0.0, 2.0, false}},
        {R"({"url": "file:///m.mp3", "volume": 0, "fadeIn": 4, "fadeOut": 0})",
         MusicTrack{"file:///m.mp3", 0.0, 4.0, 0.0, true}},
    };
    for (const auto& c : music) EXPECT_EQ(MusicTrack::fromJson(json::parse(c.text)), c.expected) << c.text;

    const RenderSettings settings = RenderSettings::fromJson(json::parse(
        R"({"width": 1280, "height": 720, "fps": 25, "codec": "hevc", "fadeInFromBlack": 0, "fadeOutToBlack": 0,
            "bitrate": null})"));
    EXPECT_FALSE(settings.bitrate.has_value());
}

// nlohmann::json stores 1e3 and 720.0 as doubles, so the integer decoder has to accept a double
// without a fraction. A real fraction is still refused, as with formatVersion 30.5 in
// ProjectDecodeFailure.
TEST(ProjectJson, IntegralNumbersWrittenAsFractionsStillRead) {
    // 30.0 and 1e3 are whole numbers: other writers may spell integers that way.
    const RenderSettings settings = RenderSettings::fromJson(json::parse(
        R"({"width": 1e3, "height": 720.0, "fps": 30, "codec": "h264", "fadeInFromBlack": 1, "fadeOutToBlack": 2})"));
    EXPECT_EQ(settings.width, 1000);
    EXPECT_EQ(settings.height, 720);
}

TEST(ProjectJson, EqualityFollowsEveryField) {
    const Project p = fullProject();
    Project otherId = p;
    // Ids take part in equality: slides with the same content but different ids are different.
    otherId.slides[0].id = Uuid::random();
    EXPECT_NE(otherId, p);
    Project fewer = p;
    fewer.slides.pop_back();
    EXPECT_NE(fewer, p);
    Project nanDuration = p;
    nanDuration.slides[0].duration = std::nan("");
    // NaN is unequal to itself, so a project that holds one is unequal even to itself. A shortcut
    // in operator== that compares addresses first would break this.
    EXPECT_NE(nanDuration, nanDuration);
    Project negativeZero = p;
    negativeZero.settings.fadeInFromBlack = 0;
    Project positiveZero = negativeZero;
    negativeZero.settings.fadeInFromBlack = -0.0;
    // The two projects differ only in the sign of a zero. Doubles are compared by value, so a
    // bytewise comparison would fail here.
    EXPECT_EQ(negativeZero, positiveZero);
    Project noMusic = p;
    noMusic.music.reset();
    EXPECT_NE(noMusic, p);
}

// Transition time is added to the slide times and does not overlap them, which gives 5.16 in
// total.
TEST(ProjectJson, TotalDurationIsTheTimelines) {
    Project p = fullProject();
    // 4.25 hold + 0.9 transition + the second slide's -2 raised to 0.01.
    EXPECT_DOUBLE_EQ(p.totalDuration(), 4.25 + 0.9 + 0.01);
    p.slides.clear();
    // Without slides the result is exactly 0; the minimum of 0.01 applies to a slide, not to the
    // project.
    EXPECT_EQ(p.totalDuration(), 0);
}

// An explicit bitrate is returned unchanged. Otherwise the result is width x height x fps times a
// factor for the codec: 1920 x 1080 x 30 is 62208000, which gives 20528640 at 0.33 for h264 and
// 12441600 at 0.2 for hevc.
TEST(RenderSettings, ResolvedBitrate) {
    struct Case { std::int64_t w, h, fps; VideoCodec codec; std::optional<std::int64_t> bitrate; std::int64_t expected; };
    // The 1001 x 7 x 3 row shows truncation: 21021 x 0.33 is 6936.93 and becomes 6936. In the last
    // row the area alone is 2^80, so the product cannot be formed in 64-bit integers, where signed
    // overflow is undefined.
    const Case cases[] = {
        {1920, 1080, 30, VideoCodec::h264, std::nullopt, 20528640},
        {1920, 1080, 30, VideoCodec::hevc, std::nullopt, 12441600},
        {1280, 720, 30, VideoCodec::h264, std::nullopt, 9123840},
        {1280, 720, 30, VideoCodec::hevc, std::nullopt, 5529600},
        {1280, 720, 30, VideoCodec::hevc, std::int64_t{12345}, 12345}, // explicit survives a codec change
        {1280, 720, 30, VideoCodec::h264, std::int64_t{12345}, 12345},
        {1001, 7, 3, VideoCodec::h264, std::nullopt, static_cast<std::int64_t>(1001 * 7 * 3 * 0.33)},
        // overflow saturates rather than wrapping
        {std::int64_t{1} << 40, std::int64_t{1} << 40, 30, VideoCodec::h264, std::nullopt,
         std::numeric_limits<std::int64_t>::max()},
    };
    for (const auto& c : cases) {
        RenderSettings s{c.w, c.h, c.fps, c.codec, c.bitrate, 0, 0};
        EXPECT_EQ(s.resolvedBitrate(), c.expected) << c.w << "x" << c.h << "@" << c.fps;
    }
    RenderSettings s{1920, 1080, 30, VideoCodec::h264, std::nullopt, 0, 0};
    EXPECT_EQ(s.size(), (Size{1920, 1080}));
    EXPECT_DOUBLE_EQ(s.aspect(), 16.0 / 9.0);
}

// maxScale is the larger of both scales but at least 1, so 0.9 to 0.95 gives 1. Equal scales count
// as zooming in.
TEST(KenBurns, DerivedValues) {
    struct Case { double start, end, maxScale; bool zoomIn; };
    const Case cases[] = {{1.1, 1.1, 1.1, true}, {0.9, 0.95, 1, true}, {1.08, 1, 1.08, false}, {1, 1.2, 1.2, true}};
    for (const auto& c : cases) {
        KenBurns k{c.start, c.end, Vec2::zero(), Vec2::zero()};
        EXPECT_EQ(k.maxScale(), c.maxScale) << c.start << " -> " << c.end;
        EXPECT_EQ(k.isZoomIn(), c.zoomIn) << c.start << " -> " << c.end;
    }
    // lerp does not clamp its factor: at 1.5, x is 1 + 2 x 1.5 = 4 and y is 2 + 4 x 1.5 = 8.
    EXPECT_EQ(Vec2(1, 2).lerp(Vec2(3, 6), 1.5), Vec2(4, 8));
    EXPECT_EQ(Vec2(1, 2).lerp(Vec2(3, 6), -1), Vec2(-1, -2));
}

TEST(ModelEnumerations, RawValuesAreExactAndInOrder) {
    EXPECT_EQ(transitionKindFromRawValue("fadeThroughBlack"), TransitionKind::fadeThroughBlack);
    EXPECT_EQ(static_cast<int>(*transitionKindFromRawValue("fadeThroughBlack")), 17);
    EXPECT_EQ(transitionKindFromRawValue("Dissolve"), std::nullopt);
    EXPECT_EQ(transitionKindFromRawValue(""), std::nullopt);
    for (size_t i = 0; i < allTransitionKinds.size(); ++i) {
        // The numeric value of each kind is its index in the list, so the enumeration and the list
        // can only be reordered together.
        EXPECT_EQ(static_cast<size_t>(allTransitionKinds[i]), i);
        EXPECT_EQ(transitionKindFromRawValue(rawValue(allTransitionKinds[i])), allTransitionKinds[i]);
    }
    EXPECT_EQ(rawValue(allTransitionKinds.back()), "blurDissolve");
    // auto is a C++ keyword, so the enumerator has another name; only "auto" is valid as raw text.
    EXPECT_EQ(rawValue(LayoutMode::automatic), "auto");
    EXPECT_EQ(layoutModeFromRawValue("auto"), LayoutMode::automatic);
    EXPECT_EQ(layoutModeFromRawValue("automatic"), std::nullopt);
    EXPECT_EQ(rawValue(allVideoCodecs[1]), "hevc");
    EXPECT_EQ(videoCodecFromRawValue("HEVC"), std::nullopt);
}

} // namespace
