// SPDX-License-Identifier: GPL-3.0-or-later
// Documents that must not decode: each case breaks one value of an otherwise
// valid project, and the whole project must fail with the broken value's path.
#include "engine/model/ModelDecodeError.h"
#include "engine/model/Project.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

using namespace slideengine;
using nlohmann::json;

namespace {

// Takes one valid project text, changes or removes a single value in it by JSON pointer, and
// checks which path the decoding error reports. A table of cases feeds one parameterized test,
// which parses the text again for each case, so no change carries over to the next. Separate tests
// decode the untouched text, motion objects with the wrong keys, and roots that are not objects.
const char* const validProject = R"({
  "formatVersion": 1, "name": "Tết", "presetID": "wedding", "seed": 7,
  "settings": {"width": 1920, "height": 1080, "fps": 30, "codec": "h264", "bitrate": 8000000,
               "fadeInFromBlack": 0.5, "fadeOutToBlack": 1},
  "slides": [
    {"id": "E621E1F8-C36C-495A-93FC-0C247A3E6E5F", "imageURL": "file:///p/a%20b.jpg", "duration": 5,
     "layout": "fill",
     "motion": {"kenBurns": {"_0": {"startScale": 1, "endScale": 1.08,
                                    "startPan": {"x": 0.1, "y": -0.2}, "endPan": {"x": 0, "y": 0}}}},
     "transition": {"kind": "dissolve", "duration": 1.5, "variant": 3},
     "texts": [{"text": "Xin chào", "effect": "fade", "anchor": "bottom",
                "color": {"r": 1, "g": 1, "b": 1, "a": 1}}]},
    {"id": "1b4e28ba-2fa1-11d2-883f-0016d3cca427", "imageURL": "file:///p/b.jpg", "duration": 5,
     "layout": "fitBlurredBackground", "motion": {"none": {}}}
  ],
  "music": {"url": "file:///m/song.m4a", "loop": false},
  "logo": {"url": "file:///l/logo.png", "anchor": "bottomLeft"}
})";

// One table row. The pointer and the path name the same place in two notations: /slides/0/id in
// the document is slides[0].id in the error.
struct BadValue {
    const char* pointer;             // JSON pointer of the value to change
    std::optional<const char*> value; // its new JSON text; nothing removes the key
    const char* path;                 // the path the error must name
};

// GoogleTest prints parameters through this operator, so a failing case reads as "/seed = true"
// instead of a dump of bytes.
std::ostream& operator<<(std::ostream& out, const BadValue& c) {
    return out << c.pointer << " = " << (c.value ? *c.value : "(removed)");
}

class ProjectDecodeFailure : public testing::TestWithParam<BadValue> {};

TEST_P(ProjectDecodeFailure, FailsTheWholeDocumentAtThePath) {
    const BadValue& c = GetParam();
    json document = json::parse(validProject);
    json::json_pointer pointer(c.pointer);
    // Assigning through a pointer also creates a key that the base text lacks, which is how
    // /music/volume, /logo/size and /slides/0/texts/0/bold get their bad values. Removal goes
    // through the parent, because erase needs the containing object and a key: /slides/1/id erases
    // "id" from /slides/1.
    if (c.value) document[pointer] = json::parse(*c.value);
    else document[pointer.parent_pointer()].erase(pointer.back());
    try {
        Project::fromJson(document);
        // Reached only if decoding succeeded. FAIL records the failure and returns without
        // throwing a ModelDecodeError, so the handler below cannot hide it. An exception of
        // another type leaves the test body and is reported as a failure too.
        FAIL() << "decoded";
    } catch (const ModelDecodeError& error) {
        EXPECT_EQ(error.path(), c.path);
        // The message has to contain the path as well, so that a log holding only what() still
        // locates the value. The wording around it is left free.
        EXPECT_NE(std::string(error.what()).find(c.path), std::string::npos);
    }
}

// Values are JSON text, so "\"5\"" is the string 5 and not the number. The large numbers sit one
// past a limit: 9223372036854775808 is 2^63 and 4294967296 is 2^32, the first values that a signed
// 64-bit and an unsigned 32-bit field cannot hold. Enumeration names must match in case, so
// "H264", "Fill" and "Dissolve" fail. Of the two bad ids for slide 0, one is a digit short and the
// other has no hyphens.
INSTANTIATE_TEST_SUITE_P(
    BrokenValues, ProjectDecodeFailure,
    testing::Values(
        // unsigned 64-bit seed: booleans, negatives, fractions and 2^64 are not seeds
        BadValue{"/seed", "true", "seed"}, BadValue{"/seed", "-1", "seed"}, BadValue{"/seed", "1.5", "seed"},
        BadValue{"/seed", "18446744073709551616", "seed"}, BadValue{"/seed", "\"7\"", "seed"},
        // signed 64-bit integers
        BadValue{"/formatVersion", "30.5", "formatVersion"}, BadValue{"/formatVersion", std::nullopt, "formatVersion"},
        BadValue{"/settings/width", "9223372036854775808", "settings.width"},
        BadValue{"/settings/fps", "false", "settings.fps"},
        BadValue{"/settings/height", "null", "settings.height"},
        BadValue{"/settings/bitrate", "\"auto\"", "settings.bitrate"},
        BadValue{"/settings/codec", "\"H264\"", "settings.codec"},
        BadValue{"/settings/fadeOutToBlack", "true", "settings.fadeOutToBlack"},
        BadValue{"/name", "5", "name"}, BadValue{"/presetID", std::nullopt, "presetID"},
        BadValue{"/slides", "{}", "slides"},
        // a slide
        BadValue{"/slides/0/id", "\"E621E1F8-C36C-495A-93FC-0C247A3E6E5\"", "slides[0].id"},
        BadValue{"/slides/0/id", "\"E621E1F8C36C495A93FC0C247A3E6E5F\"", "slides[0].id"},
        BadValue{"/slides/1/id", std::nullopt, "slides[1].id"},
        BadValue{"/slides/0/imageURL", "\"file:///p/a b.jpg\"", "slides[0].imageURL"},
        BadValue{"/slides/0/imageURL", "\"file:///p/%zz.jpg\"", "slides[0].imageURL"},
        BadValue{"/slides/0/imageURL", "\"\"", "slides[0].imageURL"},
        BadValue{"/slides/0/duration", "\"5\"", "slides[0].duration"},
        BadValue{"/slides/1/layout", "\"Fill\"", "slides[1].layout"},
        BadValue{"/slides/1/motion", std::nullopt, "slides[1].motion"},
        BadValue{"/slides/1/motion/none", "[]", "slides[1].motion.none"},
        BadValue{"/slides/0/motion/kenBurns/_0/startPan/y", std::nullopt, "slides[0].motion.kenBurns._0.startPan.y"},
        BadValue{"/slides/0/motion/kenBurns/_0/endScale", "true", "slides[0].motion.kenBurns._0.endScale"},
        BadValue{"/slides/0/transition/kind", "\"Dissolve\"", "slides[0].transition.kind"},
        BadValue{"/slides/0/transition/variant", "4294967296", "slides[0].transition.variant"},
        BadValue{"/slides/0/transition/variant", "-1", "slides[0].transition.variant"},
        BadValue{"/slides/0/transition/duration", std::nullopt, "slides[0].transition.duration"},
        BadValue{"/slides/0/texts", "{}", "slides[0].texts"},
        // a text layer: every key may be missing, but none may be wrong
        BadValue{"/slides/0/texts/0/effect", "\"sparkle\"", "slides[0].texts[0].effect"},
        BadValue{"/slides/0/texts/0/anchor", "\"middle\"", "slides[0].texts[0].anchor"},
        BadValue{"/slides/0/texts/0/bold", "1", "slides[0].texts[0].bold"},
        BadValue{"/slides/0/texts/0/id", "\"x\"", "slides[0].texts[0].id"},
        BadValue{"/slides/0/texts/0/color/a", std::nullopt, "slides[0].texts[0].color.a"},
        // music and logo
        BadValue{"/music/url", std::nullopt, "music.url"}, BadValue{"/music/loop", "\"yes\"", "music.loop"},
        BadValue{"/music/volume", "false", "music.volume"},
        BadValue{"/logo/url", std::nullopt, "logo.url"}, BadValue{"/logo/anchor", "\"middle\"", "logo.anchor"},
        BadValue{"/logo/size", "\"big\"", "logo.size"}));

TEST(ProjectDecode, TheBaseDocumentIsValid) {
    // Guards the table above: its failures must come from the one broken value.
    const Project p = Project::fromJson(json::parse(validProject));
    EXPECT_EQ(p.slides.size(), 2u);
    // The text spells this id in lower case, while string() gives upper case: ids are compared as
    // values, and their original spelling is not kept.
    EXPECT_EQ(p.slides[1].id.string(), "1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
}

// The key of a motion object selects its case, so an empty object selects nothing and two known
// keys contradict each other. An object with the single key "other" fails for the same reason,
// which means an unknown key does not count as a case.
TEST(ProjectDecode, MotionMustNameExactlyOneCase) {
    const char* const documents[] = {
        R"({})",
        R"({"other": 1})",
        R"({"none": {}, "kenBurns": {"_0": {"startScale": 1, "endScale": 1, "startPan": {"x": 0, "y": 0},
            "endPan": {"x": 0, "y": 0}}}})",
    };
    for (const char* text : documents) {
        try {
            MotionKind::fromJson(json::parse(text));
            // ADD_FAILURE does not return, so the remaining documents are still tried.
            ADD_FAILURE() << "decoded " << text;
        } catch (const ModelDecodeError& error) {
            // The full sentence is compared, so rewording it in the decoder breaks this test.
            EXPECT_EQ(error.reason(), "Invalid number of keys found, expected one.") << text;
        }
    }
}

// These texts are all valid JSON, so parsing succeeds and the error has to come from
// Project::fromJson.
TEST(ProjectDecode, NotAnObjectFails) {
    for (const char* text : {"[]", "1", "\"project\"", "null"})
        EXPECT_THROW(Project::fromJson(json::parse(text)), ModelDecodeError) << text;
}

} // namespace
