// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/ModelDecodeError.h"
#include "engine/model/RGBAColor.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace slideengine;
using nlohmann::json;

namespace {

// Checks the named colours, the JSON form and the hash. Components are not clamped, so 1.5 and
// -0.25 come back as written. All four keys are required, even alpha, and each must be a number.
TEST(RGBAColor, NamedColoursAndStrictJson) {
    EXPECT_EQ(RGBAColor::white(), (RGBAColor{1, 1, 1, 1}));
    EXPECT_EQ(RGBAColor::black(), (RGBAColor{0, 0, 0, 1}));
    EXPECT_EQ(RGBAColor::gold(), (RGBAColor{0.96, 0.8, 0.42, 1}));
    EXPECT_EQ(RGBAColor::barDark(), (RGBAColor{0.05, 0.05, 0.08, 0.62}));
    const RGBAColor unclamped{1.5, -0.25, 0.5, 2};
    EXPECT_EQ(RGBAColor::fromJson(json::parse(unclamped.toJson().dump())), unclamped);
    for (const char* text : {R"({"r": 1, "g": 1, "b": 1})", R"({"r": 1, "g": 1, "b": 1, "a": true})",
                             R"({"r": 1, "g": "1", "b": 1, "a": 1})", R"([1, 1, 1, 1])"})
        EXPECT_THROW(RGBAColor::fromJson(json::parse(text)), ModelDecodeError) << text;
    // 0 and -0.0 compare equal, so their hashes must agree too. Hashing the raw bits would break
    // that, because the sign bit differs.
    EXPECT_EQ(std::hash<RGBAColor>{}(RGBAColor{0, 0, 0, 1}), std::hash<RGBAColor>{}(RGBAColor{-0.0, 0, 0, 1}));
}

} // namespace
