// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/LogoOverlay.h"
#include "engine/model/ModelDecodeError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace slideengine;
using nlohmann::json;

namespace {

// Decodes logo overlays from JSON, writes them back, and compares and hashes them. The first test
// starts from hand-written text to fix the defaults and the rejected inputs. The second starts
// from a value and sends it through text and back.
TEST(LogoOverlay, DecodingFillsDefaultsButNeedsTheUrl) {
    const LogoOverlay logo = LogoOverlay::fromJson(json::parse(R"({"url": "file:///l/logo.png"})"));
    EXPECT_EQ(logo, (LogoOverlay{"file:///l/logo.png", OverlayAnchor::topRight, 0.12, 0.9, 0.04}));
    // The anchor is a valid name here, so the missing url is the only reason to fail.
    EXPECT_THROW(LogoOverlay::fromJson(json::parse(R"({"anchor": "top"})")), ModelDecodeError);
    EXPECT_THROW(LogoOverlay::fromJson(json::parse(R"({"url": null})")), ModelDecodeError);
    EXPECT_THROW(LogoOverlay::fromJson(json::parse(R"({"url": "file:///l.png", "opacity": "0.5"})")), ModelDecodeError);
}

TEST(LogoOverlay, WritesAllFiveKeysAndRoundTrips) {
    // Each field differs from its decoding default, so a key lost in either direction would change
    // the result.
    const LogoOverlay logo{"file:///l/%E1%BA%A3nh.png", OverlayAnchor::center, 0.3, 0.25, 0};
    const json written = logo.toJson();
    EXPECT_EQ(written.size(), 5u);
    EXPECT_EQ(written["anchor"], "center");
    EXPECT_EQ(LogoOverlay::fromJson(json::parse(written.dump())), logo);
    const std::hash<LogoOverlay> hash;
    LogoOverlay moved = logo;
    moved.margin = 0.5;
    EXPECT_NE(moved, logo);
    EXPECT_NE(hash(moved), hash(logo));
}

} // namespace
