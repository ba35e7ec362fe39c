// SPDX-License-Identifier: GPL-3.0-or-later
#include <nlohmann/json.hpp>

#include <QTest>

#include "app/model/AspectRatio.h"
#include "app/model/ExportQuality.h"
#include "app/model/InspectorTab.h"
#include "app/model/LayoutChoice.h"
#include "app/model/MotionChoice.h"
#include "app/model/MusicOptions.h"
#include "app/model/SlideItem.h"
#include "engine/model/ModelDecodeError.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/TestPrinters.h"

using nlohmann::json;
using namespace velmora;

// QTest stores table cells as QVariant, so both types are registered with Qt's meta-type system.
// The macro has to stand at global scope, outside any namespace, which is why the names are fully
// qualified.
Q_DECLARE_METATYPE(velmora::SlideItem)
Q_DECLARE_METATYPE(std::optional<velmora::MusicOptions>)

namespace {

// A bare member without the surrounding braces, so it can be joined with kId or used alone to form
// a document that lacks the other key. The pixel size is an array in the order width, height.
const char* kInfo = R"("info": {"url": "file:///photos/A.jpg", "pixelSize": [3000, 2000]})";
// The same id is written out again in expected() and in the rows that spell it in lower case or in
// braces, so a change here has to be made there too.
const char* kId = R"("id": "7D1B0C9E-3F0A-4E8B-9C61-2B7F8E0A1D34")";

// The item that kId and kInfo describe, with change applied.
SlideItem expected(const std::function<void(SlideItem&)>& change = {}) {
    // Starts from a default SlideItem and sets just the id and info. Each field left alone is
    // therefore a claim that a document without that key reads as the default value.
    SlideItem item;
    item.id = *slideengine::Uuid::parse("7D1B0C9E-3F0A-4E8B-9C61-2B7F8E0A1D34");
    item.info.url = "file:///photos/A.jpg";
    item.info.pixelSize = slideengine::Size{3000, 2000};
    // An empty std::function tests false; calling it would throw std::bad_function_call, so rows
    // without a change skip this step.
    if (change) change(item);
    return item;
}

// Joins id, info and extra into one JSON object. Because extra is pasted straight after info, it
// has to bring its own leading comma: `, "duration": 5` gives {"id": ..., "info": ..., "duration":
// 5}. With no argument the result is the smallest document the reader accepts.
QByteArray item(const char* extra = "") {
    QByteArray text = "{";
    text += kId;
    text += ", ";
    text += kInfo;
    text += extra;
    text += "}";
    return text;
}

} // namespace

// Qt Test pairs each slot with the slot of the same name ending in _data and runs it once per row
// of that table. The class has no members, so rows and tests cannot influence each other.
class EditorTypesTest : public QObject {
    Q_OBJECT

  private slots:
    // Every field of what was read is compared with the item the document describes,
    // so a reader that drops a field or falls back to a default cannot pass.
    void readsSlideItems_data() {
        // Column names and types have to match the QFETCH lines of the test slot, since they are
        // looked up by name at run time.
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<SlideItem>("expected");
        QTest::addColumn<bool>("hasOverrides");

        QTest::newRow("id and info only") << item() << expected() << false;
        // For layout, motion and duration an explicit null reads the same as a missing key. A null
        // id, by contrast, is refused further down.
        QTest::newRow("layout null is auto") << item(R"(, "layout": null)") << expected() << false;
        QTest::newRow("motion null is auto") << item(R"(, "motion": null)") << expected() << false;
        QTest::newRow("duration null is absent") << item(R"(, "duration": null)") << expected() << false;
        QTest::newRow("still alone is an override")
            << item(R"(, "motion": "still")")
            << expected([](SlideItem& i) { i.motion = MotionChoice::still; }) << true;
        // JSON makes no promise between 5 and 5.0, so a whole number has to be accepted for a
        // floating-point field.
        QTest::newRow("integer duration")
            << item(R"(, "duration": 5)") << expected([](SlideItem& i) { i.duration = 5.0; }) << true;
        QTest::newRow("every override")
            << item(R"(, "duration": 2.5, "transition": "fadeThroughBlack", "transitionDuration": 0.75,)"
                    R"( "motion": "zoomOut", "layout": "fit")")
            << expected([](SlideItem& i) {
                   i.duration = 2.5;
                   i.transition = slideengine::TransitionKind::fadeThroughBlack;
                   i.transitionDuration = 0.75;
                   i.motion = MotionChoice::zoomOut;
                   i.layout = LayoutChoice::fit;
               })
            << true;
        QTest::newRow("unknown keys are ignored")
            << item(R"(, "rating": 5, "caption": "x")") << expected() << false;
        // Built by hand because item() always inserts the upper-case id. Both spellings have to
        // parse to the same Uuid, so the expected item is unchanged.
        QTest::newRow("lower-case id")
            << QByteArray(R"({"id": "7d1b0c9e-3f0a-4e8b-9c61-2b7f8e0a1d34", )") + kInfo + "}" << expected()
            << false;
        // Written out in full since item() already contributes an info member. One date is
        // fractional and the other whole, and neither counts as an override.
        QTest::newRow("info with dates")
            << QByteArray("{") + kId +
                   R"(, "info": {"url": "file:///photos/A.jpg", "pixelSize": [3000, 2000],)"
                   R"( "captureDate": 700000000.5, "fileDate": 700000100}})"
            << expected([](SlideItem& i) {
                   i.info.captureDate = 700000000.5;
                   i.info.fileDate = 700000100.0;
               })
            << false;
        // Each layer leaves out keys that the other has: the first has no anchor, the second no
        // text or size. The expected layers keep the TextLayer defaults there, so the row covers
        // both the order and the defaults.
        QTest::newRow("text layers in order")
            << item(
                   R"(, "texts": [{"id": "11111111-2222-4333-8444-555555555555", "text": "Hi", "size": 0.1},)"
                   R"( {"id": "66666666-7777-4888-9999-AAAAAAAAAAAA", "anchor": "topLeft"}])")
            << expected([](SlideItem& i) {
                   slideengine::TextLayer first;
                   first.id = *slideengine::Uuid::parse("11111111-2222-4333-8444-555555555555");
                   first.text = "Hi";
                   first.size = 0.1;
                   slideengine::TextLayer second;
                   second.id = *slideengine::Uuid::parse("66666666-7777-4888-9999-AAAAAAAAAAAA");
                   second.anchor = slideengine::OverlayAnchor::topLeft;
                   i.texts = {first, second};
               })
            << false;
    }
    void readsSlideItems() {
        QFETCH(QByteArray, document);
        QFETCH(SlideItem, expected);
        QFETCH(bool, hasOverrides);
        const SlideItem read = SlideItem::fromJson(json::parse(document.toStdString()));
        // Compares with operator== and prints both items as JSON on failure, which shows the field
        // that differs.
        QVERIFY2(read == expected,
                 (read.toJson().dump() + "\n   expected " + expected.toJson().dump()).c_str());
        QCOMPARE(read.hasOverrides(), hasOverrides);
        // What was read is written back and reads as the same item.
        QCOMPARE(SlideItem::fromJson(read.toJson()), read);
    }

    // Each document here is well-formed JSON that the model must reject. A misspelt or wrongly
    // typed value has to fail loudly, not fall back to a default.
    void refusesBadSlideItems_data() {
        QTest::addColumn<QByteArray>("document");
        // Matching is case-sensitive: "still" is a valid motion, "Still" is not.
        QTest::newRow("motion outside its cases") << item(R"(, "motion": "Still")");
        QTest::newRow("layout outside its cases") << item(R"(, "layout": "fitBlurredBackground")");
        QTest::newRow("motion of the wrong type") << item(R"(, "motion": 2)");
        QTest::newRow("duration of the wrong type") << item(R"(, "duration": "5")");
        QTest::newRow("duration true is not a number") << item(R"(, "duration": true)");
        QTest::newRow("transition in the wrong case") << item(R"(, "transition": "Dissolve")");
        QTest::newRow("transition duration of the wrong type") << item(R"(, "transitionDuration": [1])");
        QTest::newRow("texts not a list") << item(R"(, "texts": {})");
        QTest::newRow("text layer with a bad anchor") << item(R"(, "texts": [{"anchor": "middle"}])");
        QTest::newRow("missing id") << QByteArray("{") + kInfo + "}";
        QTest::newRow("null id") << QByteArray(R"({"id": null, )") + kInfo + "}";
        // The hyphenated digits alone are accepted; the form in braces, which QUuid::toString()
        // writes by default, is not.
        QTest::newRow("id in braces")
            << QByteArray(R"({"id": "{7D1B0C9E-3F0A-4E8B-9C61-2B7F8E0A1D34}", )") + kInfo + "}";
        QTest::newRow("missing info") << QByteArray("{") + kId + "}";
        QTest::newRow("not an object") << QByteArray("[1, 2]");
    }
    void refusesBadSlideItems() {
        QFETCH(QByteArray, document);
        // Parsed outside the assertion on purpose of the check: a syntax error in a row would
        // throw json's own exception here and fail the test, not pass as a refusal by the model.
        const json in = json::parse(document.toStdString());
        QVERIFY_THROWS_EXCEPTION(slideengine::ModelDecodeError, SlideItem::fromJson(in));
    }

    void writesOnlyPresentFields() {
        SlideItem plain = SlideItem::make(test::photo("A.jpg"));
        const json written = plain.toJson();
        std::vector<std::string> keys;
        for (const auto& [key, value] : written.items())
            keys.push_back(key);
        // Duration, transition and transitionDuration are unset and so leave no key at all, not
        // even a null. The list is alphabetical because nlohmann::json keeps object members in a
        // sorted map, whatever order they were added in.
        QCOMPARE(keys, (std::vector<std::string>{"id", "info", "layout", "motion", "texts"}));
        QCOMPARE(written["texts"].dump(), std::string("[]"));
        QCOMPARE(written["motion"].dump(), std::string("\"auto\""));
        const std::string id = written["id"].get<std::string>();
        // Ids may be read in either case but are written in upper case, so converting the text to
        // upper case must change nothing.
        QCOMPARE(QString::fromStdString(id), QString::fromStdString(id).toUpper());
        // 32 hexadecimal digits and 4 hyphens, with no braces.
        QCOMPARE(id.size(), std::size_t(36));

        SlideItem full = plain;
        full.duration = 2.5;
        full.transition = slideengine::TransitionKind::pushLeft;
        full.transitionDuration = 0.75;
        full.motion = MotionChoice::zoomOut;
        full.layout = LayoutChoice::fill;
        // A title with letters outside ASCII has to survive the round trip below as well.
        full.texts.push_back(slideengine::TextLayer::title("Đà Lạt"));
        const json fullJson = full.toJson();
        QCOMPARE(fullJson["transition"].dump(), std::string("\"pushLeft\""));
        QCOMPARE(fullJson["transitionDuration"].dump(), std::string("0.75"));
        QCOMPARE(SlideItem::fromJson(fullJson), full);
    }

    // The number selects a case of the switch in the test slot; 0 matches none and leaves the item
    // untouched. The two tables of numbers have to be kept in step.
    void flagsOverridesButNotTexts_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("hasOverrides");
        QTest::newRow("new item") << 0 << false;
        QTest::newRow("one text layer") << 1 << false;
        QTest::newRow("duration") << 2 << true;
        QTest::newRow("transition kind") << 3 << true;
        QTest::newRow("transition duration") << 4 << true;
        QTest::newRow("motion still") << 5 << true;
        QTest::newRow("layout fit") << 6 << true;
    }
    void flagsOverridesButNotTexts() {
        QFETCH(int, change);
        QFETCH(bool, hasOverrides);
        const SlideItem fresh = SlideItem::make(test::photo("A.jpg"));
        // A copy keeps the id of the fresh item, so the final comparison reacts to the changed
        // setting alone and not to a new id.
        SlideItem item = fresh;
        switch (change) {
        case 1:
            item.texts.push_back(slideengine::TextLayer::caption("x"));
            break;
        case 2:
            item.duration = 3;
            break;
        case 3:
            item.transition = slideengine::TransitionKind::ripple;
            break;
        case 4:
            item.transitionDuration = 0.5;
            break;
        case 5:
            item.motion = MotionChoice::still;
            break;
        case 6:
            item.layout = LayoutChoice::fit;
            break;
        default:
            break;
        }
        QCOMPARE(item.hasOverrides(), hasOverrides);
        // Any change, a text layer included, makes the item differ from the new one.
        QCOMPARE(item == fresh, change == 0);
    }

    // Both items come from the same info with untouched settings, so the id that make() gives each
    // one is what sets them apart. A copy shares the id and must be equal, and equal items must
    // hash alike for unordered containers to work.
    void sameSettingsDifferentIdsAreUnequal() {
        const auto info = test::photo("A.jpg");
        const SlideItem first = SlideItem::make(info);
        const SlideItem second = SlideItem::make(info);
        QVERIFY(first != second);
        SlideItem copy = first;
        QCOMPARE(copy, first);
        QCOMPARE(std::hash<SlideItem>{}(copy), std::hash<SlideItem>{}(first));
    }

    void convertsStringValuesExactly_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("text");
        // The position refers to the array of all cases for that type, so the rows also pin the
        // order of those arrays. For example, "9:16" has to parse to allAspectRatios[1].
        QTest::addColumn<int>("expected"); // the case's position, or -1 for no value
        QTest::newRow("16:9") << "aspect"
                              << "16:9" << 0;
        QTest::newRow("9:16") << "aspect"
                              << "9:16" << 1;
        QTest::newRow("1:1") << "aspect"
                             << "1:1" << 2;
        QTest::newRow("16/9") << "aspect"
                              << "16/9" << -1;
        QTest::newRow("1080p") << "quality"
                               << "1080p" << 0;
        QTest::newRow("4K") << "quality"
                            << "4K" << 1;
        QTest::newRow("720p") << "quality"
                              << "720p" << 2;
        QTest::newRow("4k in lower case") << "quality"
                                          << "4k" << -1;
        QTest::newRow("1080P") << "quality"
                               << "1080P" << -1;
        QTest::newRow("motion auto") << "motion"
                                     << "auto" << 0;
        QTest::newRow("zoomIn") << "motion"
                                << "zoomIn" << 1;
        QTest::newRow("zoomOut") << "motion"
                                 << "zoomOut" << 2;
        QTest::newRow("still") << "motion"
                               << "still" << 3;
        QTest::newRow("zoomin") << "motion"
                                << "zoomin" << -1;
        QTest::newRow("layout auto") << "layout"
                                     << "auto" << 0;
        QTest::newRow("fill") << "layout"
                              << "fill" << 1;
        QTest::newRow("fit") << "layout"
                             << "fit" << 2;
        QTest::newRow("Auto") << "layout"
                              << "Auto" << -1;
        QTest::newRow("slide tab") << "tab"
                                   << "slide" << 0;
        QTest::newRow("project tab") << "tab"
                                     << "project" << 1;
        QTest::newRow("export tab") << "tab"
                                    << "export" << 2;
        QTest::newRow("empty") << "tab"
                               << "" << -1;
    }
    void convertsStringValuesExactly() {
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(int, expected);
        const std::string raw = text.toStdString();
        // Generic because each type has its own optional and its own array; the compiler makes one
        // version per call below. A failed QVERIFY returns from the lambda only, which is enough
        // as nothing follows the calls.
        auto check = [&](auto parsed, const auto& all) {
            if (expected < 0) {
                QVERIFY(!parsed.has_value());
                return;
            }
            QVERIFY(parsed.has_value());
            QCOMPARE(*parsed, all[static_cast<std::size_t>(expected)]);
            // Converts the value back, so parsing and writing have to agree on the exact text.
            QCOMPARE(std::string(rawValue(*parsed)), raw);
        };
        // Any type name not listed falls through to the inspector tab, so a new kind of row needs
        // its own branch here.
        if (type == QLatin1String("aspect"))
            check(aspectRatioFromRawValue(raw), allAspectRatios);
        else if (type == QLatin1String("quality"))
            check(exportQualityFromRawValue(raw), allExportQualitys);
        else if (type == QLatin1String("motion"))
            check(motionChoiceFromRawValue(raw), allMotionChoices);
        else if (type == QLatin1String("layout"))
            check(layoutChoiceFromRawValue(raw), allLayoutChoices);
        else
            check(inspectorTabFromRawValue(raw), allInspectorTabs);
    }

    void readsMusicOptions_data() {
        QTest::addColumn<QByteArray>("document");
        QTest::addColumn<std::optional<MusicOptions>>("expected"); // none: the record fails
        // The expected values are in the order volume, fadeIn, fadeOut, loop. The whole number 1
        // for fadeIn reads as 1.0.
        QTest::newRow("all four") << QByteArray(
                                         R"({"volume": 0.5, "fadeIn": 1, "fadeOut": 3.5, "loop": false})")
                                  << std::optional(MusicOptions{0.5, 1.0, 3.5, false});
        QTest::newRow("unknown key ignored")
            << QByteArray(R"({"volume": 0.25, "fadeIn": 0, "fadeOut": 2, "loop": true, "x": 1})")
            << std::optional(MusicOptions{0.25, 0.0, 2.0, true});
        // Unlike the optional settings of a slide, a missing key here is an error and is not
        // filled in from the defaults.
        QTest::newRow("without loop")
            << QByteArray(R"({"volume": 0.5, "fadeIn": 1, "fadeOut": 3.5})") << std::optional<MusicOptions>();
        QTest::newRow("without volume")
            << QByteArray(R"({"fadeIn": 1, "fadeOut": 3.5, "loop": true})") << std::optional<MusicOptions>();
        // Numbers and booleans do not stand in for each other in either direction: 1 is no loop
        // flag, and true in the next row is no volume.
        QTest::newRow("loop as a number")
            << QByteArray(R"({"volume": 1, "fadeIn": 0, "fadeOut": 2, "loop": 1})")
            << std::optional<MusicOptions>();
        QTest::newRow("volume as a bool")
            << QByteArray(R"({"volume": true, "fadeIn": 0, "fadeOut": 2, "loop": true})")
            << std::optional<MusicOptions>();
        QTest::newRow("null fade") << QByteArray(
                                          R"({"volume": 1, "fadeIn": null, "fadeOut": 2, "loop": true})")
                                   << std::optional<MusicOptions>();
    }
    void readsMusicOptions() {
        QFETCH(QByteArray, document);
        QFETCH(std::optional<MusicOptions>, expected);
        const json in = json::parse(document.toStdString());
        // Rows without an expected value end here, so the optional is known to hold one when it is
        // dereferenced below.
        if (!expected) {
            QVERIFY_THROWS_EXCEPTION(slideengine::ModelDecodeError, MusicOptions::fromJson(in));
            return;
        }
        const MusicOptions options = MusicOptions::fromJson(in);
        QVERIFY2(options == *expected, options.toJson().dump().c_str());
        QCOMPARE(MusicOptions::fromJson(options.toJson()), options);
    }

    void musicOptionsDefaults() {
        const MusicOptions options;
        QCOMPARE(options.volume, 1.0);
        QCOMPARE(options.fadeIn, 0.0);
        QCOMPARE(options.fadeOut, 2.0);
        QCOMPARE(options.loop, true);
        // Pins the written text exactly: keys in alphabetical order, and whole values kept as
        // floating point, 0.0 and not 0.
        QCOMPARE(options.toJson().dump(),
                 std::string(R"({"fadeIn":0.0,"fadeOut":2.0,"loop":true,"volume":1.0})"));
    }
};

// Runs the tests on a QCoreApplication, so no display is needed. The moc output is included
// afterwards because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(EditorTypesTest)
#include "EditorTypesTest.moc"
