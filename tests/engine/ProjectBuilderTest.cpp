// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/ProjectBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace slideengine;

namespace {

ImageInfo photo(const std::string& name, double width, double height) {
    ImageInfo info;
    info.url = "file:///photos/" + name;
    info.pixelSize = Size{width, height};
    return info;
}

RenderSettings hd() {
    return RenderSettings{1920, 1080, 30, VideoCodec::h264, std::nullopt, 0.5, 1.0};
}

std::vector<ImageInfo> workedExamplePhotos() {
    return {photo("a.jpg", 3000, 2000), photo("b.jpg", 2000, 3000), photo("c.jpg", 3000, 2000)};
}

// The slides with ids cleared, for comparing two builds.
std::vector<Slide> withoutIds(std::vector<Slide> slides) {
    for (auto& slide : slides) slide.id = Uuid();
    return slides;
}

TEST(ProjectBuilder, ReproducesTheWorkedExample) {
    const Project p = ProjectBuilder::build(workedExamplePhotos(), Preset::wedding(), hd(), std::nullopt,
                                            std::nullopt, std::nullopt, 1, "Album");
    struct Expected {
        LayoutMode layout;
        double startScale, endScale;
        std::optional<TransitionSpec> transition;
    };
    const Expected expected[] = {
        {LayoutMode::fill, 1, 1.08, TransitionSpec{TransitionKind::dissolve, 1.5, 761328607}},
        {LayoutMode::fitBlurredBackground, 1, 1.04, TransitionSpec{TransitionKind::fadeThroughBlack, 1.5, 952268050}},
        {LayoutMode::fill, 1.08, 1, std::nullopt},
    };
    ASSERT_EQ(p.slides.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Slide& s = p.slides[i];
        SCOPED_TRACE("slide " + std::to_string(i));
        EXPECT_EQ(s.layout, expected[i].layout);
        ASSERT_NE(s.motion.asKenBurns(), nullptr);
        EXPECT_EQ(s.motion.asKenBurns()->startScale, expected[i].startScale);
        EXPECT_EQ(s.motion.asKenBurns()->endScale, expected[i].endScale);
        EXPECT_EQ(s.transition, expected[i].transition);
        EXPECT_EQ(s.duration, 5.0);
        EXPECT_EQ(s.imageURL, workedExamplePhotos()[i].url);
        EXPECT_TRUE(s.texts.empty());
    }
    const KenBurns& first = *p.slides[0].motion.asKenBurns();
    EXPECT_NEAR(first.startPan.x, 0.2875888206, 1e-10);
    EXPECT_NEAR(first.startPan.y, -0.3745327732, 1e-10);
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
