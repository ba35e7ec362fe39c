// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ImageInfo.h"
#include "engine/model/ModelDecodeError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>

using namespace slideengine;
using nlohmann::json;

namespace {

// Checks the JSON form, decoding errors, aspect, equality and hash of ImageInfo, and the raw names
// of ImageOrder. The helper fixes the url, so records differ just in size and dates.
ImageInfo info(double width, double height, std::optional<double> capture, std::optional<double> file) {
    ImageInfo i;
    i.url = "file:///photos/IMG_0002.JPG";
    i.pixelSize = Size{width, height};
    i.captureDate = capture;
    i.fileDate = file;
    return i;
}

TEST(ImageInfo, JsonWritesDatesOnlyWhenPresent) {
    const ImageInfo dated = info(3000, 4000, 641556000.5, -978307200);
    const json written = dated.toJson();
    EXPECT_EQ(written["pixelSize"], json::parse("[3000.0, 4000.0]"));
    EXPECT_EQ(written["captureDate"], 641556000.5);
    // Going through dump() covers the number text as well; the half second and the negative date
    // must survive it.
    EXPECT_EQ(ImageInfo::fromJson(json::parse(written.dump())), dated);

    const ImageInfo undated = info(10, 20, std::nullopt, std::nullopt);
    const json bare = undated.toJson();
    EXPECT_FALSE(bare.contains("captureDate"));
    EXPECT_FALSE(bare.contains("fileDate"));
    // A null date counts as absent, whole numbers are accepted for the size, and unknown keys are
    // ignored.
    const ImageInfo decoded = ImageInfo::fromJson(json::parse(R"({"url": "file:///photos/IMG_0002.JPG",
        "pixelSize": [10, 20], "fileDate": null, "other": true})"));
    EXPECT_EQ(decoded, undated);
}

TEST(ImageInfo, DecodingNeedsUrlAndATwoNumberSize) {
    const char* const documents[] = {
        R"({"pixelSize": [1, 2]})",
        R"({"url": "file:///a.jpg"})",
        R"({"url": "file:///a.jpg", "pixelSize": [1]})",
        R"({"url": "file:///a.jpg", "pixelSize": [1, 2, 3]})",
        R"({"url": "file:///a.jpg", "pixelSize": {"width": 1, "height": 2}})",
        R"({"url": "file:///a.jpg", "pixelSize": [1, "2"]})",
        R"({"url": "file:///a.jpg", "pixelSize": [1, 2], "captureDate": "2021:05:01 10:00:00"})",
        R"({"url": 7, "pixelSize": [1, 2]})",
    };
    // The texts are valid JSON, so the error comes from fromJson and not from the parser.
    for (const char* text : documents) EXPECT_THROW(ImageInfo::fromJson(json::parse(text)), ModelDecodeError) << text;
}

TEST(ImageInfo, AspectEqualityAndHash) {
    EXPECT_EQ(info(3000, 4000, std::nullopt, std::nullopt).aspect(), 0.75);
    // The plain quotient would be 10; the expected 5 fits a divisor of at least 1.
    EXPECT_EQ(info(5, 0.5, std::nullopt, std::nullopt).aspect(), 5);
    const ImageInfo a = info(3000, 4000, std::nullopt, 10);
    const ImageInfo b = info(3000, 4000, std::nullopt, 11);
    const ImageInfo c = info(3000, 4000, std::nullopt, std::nullopt);
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(c, info(3000, 4000, std::nullopt, std::nullopt));
    // The two differ in file date alone: unequal, yet with the same hash, which the hash contract
    // permits.
    EXPECT_EQ(std::hash<ImageInfo>{}(a), std::hash<ImageInfo>{}(b));
    EXPECT_EQ(rawValue(allImageOrders[0]), "name");
    EXPECT_EQ(imageOrderFromRawValue("date"), ImageOrder::date);
    EXPECT_EQ(imageOrderFromRawValue("Date"), std::nullopt);
}

} // namespace
