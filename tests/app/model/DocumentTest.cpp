// SPDX-License-Identifier: GPL-3.0-or-later
#include <random>

#include <nlohmann/json.hpp>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include "app/model/VelmoraDocument.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::ModelFixture;
using velmora::test::TempDir;

namespace {

// The test folders deal in file system paths, the model in file URLs; this bridges the two.
std::string url(const std::filesystem::path& path) {
    return slideengine::fileUrlFromPath(path);
}

// Photos that exist on disk (a document drops missing ones), named A.jpg, B.jpg, ...
std::vector<SlideItem> photosIn(const TempDir& folder, const std::string& letters) {
    std::vector<SlideItem> items;
    for (const char letter : letters) {
        const auto path = folder / (std::string(1, letter) + ".jpg");
        // The content is no real picture. What matters to these tests is that the file exists.
        test::writeFile(path, "jpeg");
        auto info = test::photo(std::string(1, letter) + ".jpg");
        // Points the made-up photo at the file just written, so that reopening a saved project
        // finds it.
        info.url = url(path);
        items.push_back(SlideItem::make(info));
    }
    return items;
}

// Gives an empty array when the file can't be opened, which the JSON parse check in the round-trip
// test then reports as an error.
QByteArray readBytes(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every object, at every level, has its keys in ascending order.
bool keysSorted(const nlohmann::ordered_json& value) {
    // Needs ordered_json, which keeps the keys as they stand in the file. Plain nlohmann::json
    // sorts them itself and would make this check pass for any input. The comparison is strict and
    // bytewise, so a repeated key fails too.
    if (value.is_object()) {
        std::string previous;
        bool first = true;
        for (const auto& [key, member] : value.items()) {
            if (!first && !(previous < key)) return false;
            previous = key;
            first = false;
            if (!keysSorted(member)) return false;
        }
    }
    // Arrays keep their own order, which carries meaning for the slides; just the objects inside
    // them are checked.
    if (value.is_array())
        for (const auto& element : value)
            if (!keysSorted(element)) return false;
    return true;
}

// A valid document as text, for the reader's table.
QByteArray validDocument() {
    // The seed is the largest unsigned 64-bit value, so each row built on this text also exercises
    // it. The photo need not exist: a missing photo is dropped on opening, not a reason to refuse.
    // Rows that use replace() depend on the exact spacing here; a pattern that no longer matches
    // leaves the document unchanged.
    return QByteArray(R"({"app": "Velmora", "formatVersion": 1, "state": {
        "aspect": "16:9", "codec": "h264", "exportFPS": 30, "exportQuality": "1080p", "exportRate": 1.0,
        "fitMusic": false, "presetID": "wedding", "seed": 18446744073709551615,
        "slideDuration": 5.0, "transitionDuration": 1.5,
        "musicOptions": {"fadeIn": 0.0, "fadeOut": 2.0, "loop": true, "volume": 1.0},
        "items": [{"id": "7D1B0C9E-3F0A-4E8B-9C61-2B7F8E0A1D34", "layout": "auto", "motion": "auto", "texts": [],
                   "info": {"pixelSize": [4000.0, 3000.0], "url": "file:///photos/Trip/IMG%200001.jpg"}}]}})");
}

// The valid document with one member of its state replaced (or removed with null).
QByteArray withState(const char* key, const char* value) {
    // The value is JSON text, so a string needs its own quotes, as in "\"vp9\"". The marker
    // <absent> erases the key, whereas null keeps the key with a null value; the frame rate rows
    // test both.
    auto document = nlohmann::json::parse(validDocument().toStdString());
    if (std::string(value) == "<absent>")
        document["state"].erase(key);
    else
        document["state"][key] = nlohmann::json::parse(value);
    // Dumping writes the document anew, so the spacing differs from validDocument() and replace()
    // patterns made for that text may not match here.
    const std::string text = document.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace

// Drives project files through the model and back. One fixture writes a project into a temporary
// folder and a fresh one opens it, so nothing can survive in memory; the raw bytes are inspected
// in between. Damaged input goes either through openProject, to check message and state, or
// straight to VelmoraDocument::decode, to check the exception. Dialog answers are queued on
// fixture.desktop before the call that asks for them, and its recorded calls show what was asked.
class DocumentTest : public QObject {
    Q_OBJECT

  private slots:
    // Runs before the first test and sends Qt's standard locations to test folders, away from the
    // user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void savesSortedAndReopensTheSameProject() {
        TempDir folder;
        ModelFixture fixture;
        AppModel& model = fixture.model();
        std::vector<SlideItem> items = photosIn(folder, "ABC");
        // The capture date is set on the first slide and the duration on the second, so the file
        // shows both a written and an omitted optional value.
        items[0].info.captureDate = 642123456.5;
        items[1].duration = 2.5;
        items[1].texts.push_back(slideengine::TextLayer::title("Đà Lạt"));
        model.setItems(items);
        // A double can't hold this number: it would round up to 18446744073709551616. That is why
        // the seed is later looked for in the raw bytes and not read through QJsonObject, whose
        // numbers may pass through double.
        model.setSeed(18446744073709551615ULL);
        model.setExportQuality(ExportQuality::uhd);
        const auto path = folder / "Trip.velmora";
        model.write(url(path));
        // write() is checked through the status message: none means it succeeded, and any text is
        // printed when the check fails.
        QVERIFY2(!model.statusMessage(), qPrintable(model.statusMessage().value_or(QString())));
        QCOMPARE(model.projectName(), QStringLiteral("Trip"));
        QVERIFY(!model.isDirty());
        // The recent list gets a plain path, not the file URL that was passed to write().
        QCOMPARE(fixture.desktop.recentDocuments, QStringList{QString::fromStdString(path.string())});

        const QByteArray bytes = readBytes(path);
        // Read back by a reader that shares nothing with ours.
        QJsonParseError error;
        const QJsonObject top = QJsonDocument::fromJson(bytes, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        // QJsonObject::keys() returns sorted names whatever the file holds, so this proves which
        // keys exist. Their order in the file is checked by keysSorted() below.
        QCOMPARE(top.keys(), (QStringList{QStringLiteral("app"), QStringLiteral("formatVersion"),
                                          QStringLiteral("state")}));
        QCOMPARE(top[QStringLiteral("app")].toString(), QStringLiteral("Velmora"));
        QCOMPARE(top[QStringLiteral("formatVersion")].toInt(), 1);
        const QJsonObject state = top[QStringLiteral("state")].toObject();
        // Values that are not set are left out altogether, not written as null.
        QVERIFY(!state.contains(QStringLiteral("musicURL")));
        QVERIFY(!state.contains(QStringLiteral("logo")));
        // The enum value uhd is stored as "4K", and the reader takes this exact spelling: "4k" is
        // refused in the table below.
        QCOMPARE(state[QStringLiteral("exportQuality")].toString(), QStringLiteral("4K"));
        const QJsonArray written = state[QStringLiteral("items")].toArray();
        QCOMPARE(written.size(), 3);
        const QJsonObject first = written[0].toObject();
        QCOMPARE(first[QStringLiteral("info")].toObject()[QStringLiteral("captureDate")].toDouble(),
                 642123456.5);
        QVERIFY(!first.contains(QStringLiteral("duration")));
        QCOMPARE(written[1].toObject()[QStringLiteral("duration")].toDouble(), 2.5);
        const QString id = first[QStringLiteral("id")].toString();
        // Upper-case hex in groups of 8-4-4-4-12 and no braces, which differs from what
        // QUuid::toString() gives by default.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(id)
                    .hasMatch());
        QVERIFY(bytes.contains("\n  "));                 // pretty-printed
        QVERIFY(bytes.contains("18446744073709551615")); // the seed, exactly
        QVERIFY(keysSorted(nlohmann::ordered_json::parse(bytes.toStdString())));

        ModelFixture fresh;
        fresh.model().openProject(url(path));
        QVERIFY(!fresh.model().statusMessage());
        // Compares the whole edit state, so a field that is saved but not read back, or the
        // reverse, shows up here.
        QCOMPARE(fresh.model().editState(), model.editState());
        QVERIFY(!fresh.model().isDirty());
        // Opening starts a new history; undo must not lead back into what the model held before.
        QVERIFY(fresh.model().undoStack().empty() && fresh.model().redoStack().empty());
        // The first slide becomes the one selected, and its id is the one from the file, not a new
        // one.
        QCOMPARE(fresh.model().selectedID(), std::optional(items[0].id));
        QCOMPARE(fresh.model().selectedIDs(), std::set{items[0].id});
        QCOMPARE(fresh.model().projectURL(), std::optional(url(path)));
        // The first change after opening is recorded at once.
        fresh.model().setSlideDuration(3.0);
        QCOMPARE(fresh.model().undoStack().size(), std::size_t(1));
    }

    void writesTheBrowserFolderOnlyWhenOpen() {
        TempDir folder;
        ModelFixture fixture;
        const auto path = folder / "x.velmora";
        fixture.model().write(url(path));
        // An empty project can be saved too; with no folder open the key is missing from the file.
        QVERIFY(!QJsonDocument::fromJson(readBytes(path)).object().contains(QStringLiteral("browserFolder")));
        fixture.model().setBrowserFolder(url(folder.path()) + "/");
        // Writes over the same file, so the key must appear in the second version. The trailing
        // slash is kept as given.
        fixture.model().write(url(path));
        QCOMPARE(
            QJsonDocument::fromJson(readBytes(path)).object()[QStringLiteral("browserFolder")].toString(),
            QString::fromStdString(url(folder.path()) + "/"));
    }

    // The photos of the saved browser folder are listed again, and not added again.
    void listsTheBrowserFolderAgainOnOpen() {
        TempDir folder;
        const auto& photos = test::testPhotos();
        const auto path = folder / "Trip.velmora";
        {
            ModelFixture writer;
            // Slide A lies in a folder other than the browsed one, so the item count at the end
            // can tell saved slides from listed photos.
            writer.model().setItems(photosIn(folder, "A"));
            writer.model().setBrowserFolder(url(photos.folder));
            writer.model().write(url(path));
        }
        ModelFixture fresh;
        fresh.model().openProject(url(path));
        QCOMPARE(fresh.model().browserFolder(), std::optional(url(photos.folder)));
        // The folder is known as soon as the project is open, but its photos are listed in the
        // background. QTRY_COMPARE runs the event loop until the sizes match or the time is up;
        // the front() check below relies on the list being filled.
        QTRY_COMPARE(fresh.model().browserImages().size(), photos.urls.size());
        QCOMPARE(fresh.model().browserImages().front().url, photos.urls.front());
        QVERIFY(!fresh.model().isLoadingBrowser());
        // Still just the saved slide A: listing the folder must not turn its photos into slides.
        QCOMPARE(fresh.model().items().size(), std::size_t(1));
    }

    // Truncated, wrongly typed and hostile documents are refused with a message and leave
    // the model as it was; a few odd but valid ones open.
    void readsDocumentsStrictly_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("opens");
        QTest::newRow("valid") << validDocument() << true;
        // Version and application name must have the right type, but their values don't decide
        // whether a file opens: 7 and "Other" pass, while "1" as text and 5 as a name are refused
        // below.
        QTest::newRow("another version and application")
            << QByteArray(validDocument())
                   .replace("\"formatVersion\": 1", "\"formatVersion\": 7")
                   .replace("\"Velmora\"", "\"Other\"")
            << true;
        QTest::newRow("no frame rate takes 30") << withState("exportFPS", "<absent>") << true;
        QTest::newRow("null frame rate takes 30") << withState("exportFPS", "null") << true;
        QTest::newRow("no music options") << withState("musicOptions", "<absent>") << true;
        QTest::newRow("unknown keys") << withState("rating", "5") << true;
        // 25.0 has no fraction and is taken as a whole number; 30.5 further down is refused
        // instead of being rounded.
        QTest::newRow("integral frame rate as a float") << withState("exportFPS", "25.0") << true;

        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("Velmora project") << false;
        QTest::newRow("an array") << QByteArray("[1, 2, 3]") << false;
        // Shows that a state which is present but null is treated like one that is missing.
        QTest::newRow("state null") << QByteArray(R"({"app": "Velmora", "formatVersion": 1, "state": null})")
                                    << false;
        QTest::newRow("no state") << QByteArray(R"({"app": "Velmora", "formatVersion": 1})") << false;
        QTest::newRow("version as text")
            << QByteArray(validDocument()).replace("\"formatVersion\": 1", "\"formatVersion\": \"1\"")
            << false;
        QTest::newRow("application as a number")
            << QByteArray(validDocument()).replace("\"app\": \"Velmora\"", "\"app\": 5") << false;
        // The folder sits at the top level, beside the state, so withState() can't set it and the
        // text is edited directly. The space makes "a b" an invalid URL.
        QTest::newRow("browser folder not a URL")
            << QByteArray(validDocument()).replace("\"app\"", "\"browserFolder\": \"a b\", \"app\"") << false;
        QTest::newRow("no seed") << withState("seed", "<absent>") << false;
        // The seed has to be a whole number from 0 to 2^64 - 1, with no wrapping of -1 and no
        // conversion from true.
        QTest::newRow("negative seed") << withState("seed", "-1") << false;
        QTest::newRow("fractional seed") << withState("seed", "1.5") << false;
        // One more than the largest value. nlohmann reads it as a double, so it reaches the file
        // in floating-point form and must be refused, not rounded back into range.
        QTest::newRow("seed beyond 64 bits") << withState("seed", "18446744073709551616") << false;
        QTest::newRow("boolean seed") << withState("seed", "true") << false;
        QTest::newRow("no codec") << withState("codec", "<absent>") << false;
        QTest::newRow("unknown codec") << withState("codec", "\"vp9\"") << false;
        QTest::newRow("aspect in the wrong form") << withState("aspect", "\"16x9\"") << false;
        QTest::newRow("quality in lower case") << withState("exportQuality", "\"4k\"") << false;
        // No conversion between types: 0 doesn't stand for false, nor "5" for the number 5.
        QTest::newRow("fit as a number") << withState("fitMusic", "0") << false;
        QTest::newRow("duration as text") << withState("slideDuration", "\"5\"") << false;
        QTest::newRow("items not a list") << withState("items", "{}") << false;
        QTest::newRow("an item without a photo")
            << withState("items", R"([{"id": "7D1B0C9E-3F0A-4E8B-9C61-2B7F8E0A1D34"}])") << false;
        // The options may be missing as a whole, but once present they must be complete.
        QTest::newRow("music options without loop")
            << withState("musicOptions", R"({"fadeIn": 0, "fadeOut": 2, "volume": 1})") << false;
        QTest::newRow("music URL not a URL") << withState("musicURL", "\"my song.mp3\"") << false;
        QTest::newRow("fractional frame rate") << withState("exportFPS", "30.5") << false;
        // Values the export cannot run with: a division by zero, an impossible encoder setup.
        QTest::newRow("zero frame rate") << withState("exportFPS", "0") << false;
        QTest::newRow("negative frame rate") << withState("exportFPS", "-30") << false;
        // A billion fits in an int, so this is refused for its size and not its type. The same
        // goes for the finite double 1e300 below.
        QTest::newRow("huge frame rate") << withState("exportFPS", "1000000000") << false;
        QTest::newRow("zero bit rate multiplier") << withState("exportRate", "0") << false;
        QTest::newRow("negative bit rate multiplier") << withState("exportRate", "-1.5") << false;
        QTest::newRow("huge bit rate multiplier") << withState("exportRate", "1e300") << false;
        QTest::newRow("bit rate multiplier as text") << withState("exportRate", "\"1\"") << false;
        // The brackets balance, so this is well-formed JSON 100000 levels deep. A reader that
        // calls itself once per level could run out of stack; an ordinary refusal is expected.
        QTest::newRow("deeply nested") << QByteArray(100000, '[') + QByteArray(100000, ']') << false;
        // The bytes FF and FE never occur in UTF-8. They sit inside a string, so the JSON
        // structure around them is intact and the encoding itself has to be checked.
        QTest::newRow("invalid UTF-8")
            << QByteArray(validDocument()).replace("wedding", "wed\xff\xfe") << false;
        // Position 10 falls between the V and the e of "Velmora". JSON forbids raw control
        // characters in strings, and the reader must not take the NUL for the end of the text.
        QTest::newRow("NUL inside") << QByteArray(validDocument()).insert(10, '\0') << false;
    }
    void readsDocumentsStrictly() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, opens);
        TempDir folder;
        const auto path = folder / "in.velmora";
        // toStdString() keeps the length, so the NUL row is handed over whole and not cut at its
        // zero byte.
        test::writeFile(path, bytes.toStdString());
        ModelFixture fixture;
        AppModel& model = fixture.model();
        // Gives the model an edit of its own to lose; a reader that reset the state before failing
        // would be caught by the comparison with before.
        model.setSlideDuration(7.0);
        const EditState before = model.editState();

        model.openProject(url(path));
        if (opens) {
            // The project URL is set once a file has opened, which makes it the sign of success
            // here. What was read is not compared in this test.
            QVERIFY2(model.projectURL().has_value(), qPrintable(model.statusMessage().value_or(QString())));
            return;
        }
        QVERIFY(model.statusMessage());
        // The prefix is fixed and the reason after it varies by row, so just the prefix is
        // compared.
        QVERIFY2(model.statusMessage()->startsWith(QStringLiteral("Không mở được project: ")),
                 qPrintable(*model.statusMessage()));
        QCOMPARE(model.editState(), before);
        QVERIFY(!model.projectURL());
    }

    // Every cut of a valid document is refused; byte flips either read or are refused, never crash.
    void survivesTruncatedAndMutatedDocuments() {
        const QByteArray valid = validDocument();
        // Calls the decoder directly so that the exception type counts: DocumentError is expected,
        // and an exception of the JSON library getting through would fail the test.
        for (qsizetype cut = 0; cut < valid.size() - 1; ++cut)
            QVERIFY_THROWS_EXCEPTION(DocumentError, VelmoraDocument::decode(valid.left(cut)));
        // The standard fixes the output of mt19937 for a given seed, and taking remainders avoids
        // the library-dependent distributions. Each run thus tries the same 3000 documents, and a
        // failure can be repeated.
        std::mt19937 random(20260517);
        for (int round = 0; round < 3000; ++round) {
            QByteArray mutated = valid;
            // One to four bytes. The same place may be hit twice or get its old value back, so a
            // round can also leave the document valid.
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                mutated[qsizetype(random() % std::uint32_t(mutated.size()))] = char(random() % 256);
            try {
                // Compares two decoded documents, not the bytes: a change in spacing, for
                // instance, still reads but is written back in the usual form. An exception other
                // than DocumentError is not caught below and fails the test.
                const VelmoraDocument document = VelmoraDocument::decode(mutated);
                // Whatever reads must write and read again to the same document.
                QCOMPARE(VelmoraDocument::decode(document.encode()), document);
            } catch (const DocumentError&) {
            }
        }
    }

    void dropsMissingAndForeignFilesOnOpen_data() {
        QTest::addColumn<QString>("photos"); // letters present on disk; lower case: missing
        QTest::addColumn<QString>("expectedOrder");
        QTest::addColumn<QString>("message"); // "" for none
        QTest::newRow("all present") << "ABC"
                                     << "ABC"
                                     << "";
        QTest::newRow("one missing") << "AbC"
                                     << "AC"
                                     << "Thiếu 1 ảnh, đã bỏ khỏi project (b.jpg)";
        // For several missing photos the message gives the count and the first name followed by an
        // ellipsis; for a single one, the name alone.
        QTest::newRow("all three missing") << "abc"
                                           << ""
                                           << "Thiếu 3 ảnh, đã bỏ khỏi project (a.jpg…)";
        QTest::newRow("a web address counts as missing") << "AwC"
                                                         << "AC"
                                                         << "Thiếu 1 ảnh, đã bỏ khỏi project (w.jpg)";
    }
    void dropsMissingAndForeignFilesOnOpen() {
        QFETCH(QString, photos);
        QFETCH(QString, expectedOrder);
        QFETCH(QString, message);
        TempDir folder;
        ModelFixture writer;
        std::vector<SlideItem> items;
        for (const QChar letter : photos) {
            const std::string name = QString(letter).toStdString() + ".jpg";
            SlideItem item = SlideItem::make(test::photo(name));
            // Tested before the case of the letter, because a lower-case w would otherwise become
            // a missing local file and the web address would go untested.
            if (letter == QLatin1Char('w'))
                item.info.url = "https://example.com/" + name;
            else if (letter.isUpper()) {
                test::writeFile(folder / name, "jpeg");
                item.info.url = url(folder / name);
            } else
                item.info.url = url(folder / name); // never written
            items.push_back(item);
        }
        // The writing model keeps photos that don't exist, so the filtering seen below happens on
        // opening.
        writer.model().setItems(items);
        const auto path = folder / "p.velmora";
        writer.model().write(url(path));

        ModelFixture reader;
        reader.model().openProject(url(path));
        QString order;
        // Takes the one character after the last slash, so ".../A.jpg" adds "A". Joined together,
        // the letters show both which slides stayed and that their order is unchanged.
        for (const auto& item : reader.model().items())
            order += QString::fromStdString(item.info.url.substr(item.info.url.rfind('/') + 1, 1));
        QCOMPARE(order, expectedOrder);
        QCOMPARE(reader.model().statusMessage().value_or(QString()), message);
        // Dropping photos must not count as a change, or opening and closing such a project would
        // ask to save.
        QVERIFY(!reader.model().isDirty());
        // With all photos dropped there is no first slide to select, so the selection has to be
        // empty.
        QCOMPARE(reader.model().selectedID().has_value(), !expectedOrder.isEmpty());
    }

    void dropsMissingMusicAndLogoSilently() {
        TempDir folder;
        ModelFixture writer;
        writer.model().setItems(photosIn(folder, "A"));
        // Neither the music nor the logo is ever written to disk, while the photo is.
        writer.model().setMusic(url(folder / "gone.mp3"));
        writer.model().setFitMusic(true);
        writer.model().setLogo(url(folder / "gone.png"));
        const auto path = folder / "p.velmora";
        writer.model().write(url(path));

        ModelFixture reader;
        reader.model().openProject(url(path));
        QVERIFY(!reader.model().musicURL());
        // Fitting was saved as on, but it needs music, so it is turned off along with the missing
        // file.
        QCOMPARE(reader.model().fitMusic(), false);
        QVERIFY(!reader.model().logo());
        QVERIFY(!reader.model().statusMessage());
        QCOMPARE(reader.model().items().size(), std::size_t(1));
    }

    void asksBeforeDiscardingChanges_data() {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("saved"); // has a project file
        QTest::addColumn<int>("answer"); // SaveAnswer
        QTest::addColumn<bool>("saveChooserCancels");
        QTest::addColumn<bool>("goesOn");
        QTest::addColumn<bool>("asked");
        // The answer 0 in this row is queued but never asked for.
        QTest::newRow("clean asks nothing") << false << false << 0 << false << true << false;
        QTest::newRow("don't save") << true << false << int(SaveAnswer::dontSave) << false << true << true;
        QTest::newRow("cancel") << true << false << int(SaveAnswer::cancel) << false << false << true;
        QTest::newRow("save to the project file")
            << true << true << int(SaveAnswer::save) << false << true << true;
        // Without a project file, "save" leads to the file chooser; cancelling that chooser in the
        // next row counts as cancelling the whole step.
        QTest::newRow("save as") << true << false << int(SaveAnswer::save) << false << true << true;
        QTest::newRow("save as cancelled") << true << false << int(SaveAnswer::save) << true << false << true;
    }
    void asksBeforeDiscardingChanges() {
        QFETCH(bool, dirty);
        QFETCH(bool, saved);
        QFETCH(int, answer);
        QFETCH(bool, saveChooserCancels);
        QFETCH(bool, goesOn);
        QFETCH(bool, asked);
        TempDir folder;
        ModelFixture fixture;
        AppModel& model = fixture.model();
        if (saved) {
            model.write(url(folder / "Trip.velmora"));
            // Changes the project after it was written, so the file exists and the state differs
            // from it.
            model.setSlideDuration(9);
        }
        if (dirty) model.setItems(photosIn(folder, "AB"));
        // Both answers are queued in each row, also where no question is expected. Whether one was
        // asked is read from the recorded calls.
        fixture.desktop.saveAnswers.push_back(SaveAnswer(answer));
        fixture.desktop.saveChoices.push_back(
            saveChooserCancels ? std::nullopt
                               : std::optional(QString::fromStdString((folder / "Chosen.velmora").string())));
        QCOMPARE(model.confirmDiscardChanges(), goesOn);
        // The question names the project by its file name without the extension, or as untitled
        // when it was never saved.
        const QString question =
            QStringLiteral("askSaveChanges|Lưu thay đổi của “%1”?|Thay đổi chưa lưu sẽ mất.")
                .arg(saved ? QStringLiteral("Trip") : QStringLiteral("Chưa đặt tên"));
        QCOMPARE(fixture.desktop.calls.contains(question), asked);
    }

    void aFailedSaveKeepsTheProjectDirty() {
        TempDir folder;
        ModelFixture fixture;
        AppModel& model = fixture.model();
        model.setItems(photosIn(folder, "A"));
        // The parent folder doesn't exist, so the write fails.
        model.write(url(folder / "no such folder" / "x.velmora"));
        QVERIFY(model.statusMessage());
        QVERIFY(model.statusMessage()->startsWith(QStringLiteral("Không lưu được project: ")));
        // A failed first save must not leave the project tied to a file that was never written.
        QVERIFY(!model.projectURL());
        QVERIFY(model.isDirty());
        // Answering "save" with a failing save does not let the caller go on.
        model.setStatusMessage(std::nullopt);
        fixture.desktop.saveAnswers.push_back(SaveAnswer::save);
        fixture.desktop.saveChoices.push_back(
            QString::fromStdString((folder / "missing" / "y.velmora").string()));
        // The chosen path fails as well. Going on after it would throw away the changes the user
        // has just asked to keep.
        QCOMPARE(model.confirmDiscardChanges(), false);
    }

    void proposesAFileName_data() {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("untitled, no folder") << "none"
                                             << "Slideshow.velmora";
        QTest::newRow("untitled, a folder open") << "folder"
                                                 << "Wedding.velmora";
        QTest::newRow("opened from a file") << "file"
                                            << "Trip.velmora";
    }
    void proposesAFileName() {
        QFETCH(QString, situation);
        QFETCH(QString, proposed);
        TempDir folder;
        ModelFixture fixture;
        AppModel& model = fixture.model();
        // The trailing slash must not lead to an empty name: ".../Wedding/" has to give "Wedding".
        if (situation == QLatin1String("folder")) model.setBrowserFolder(url(folder / "Wedding") + "/");
        if (situation == QLatin1String("file")) model.write(url(folder / "Trip.velmora"));
        // Asks for a file even when the project already has one. No choice is queued, as the test
        // looks just at the name proposed in the recorded call.
        model.saveAs();
        QCOMPARE(fixture.desktop.calls.last(), QStringLiteral("chooseFileToSave|project|") + proposed);
    }

    void namesTheProjectAndTracksChanges() {
        TempDir folder;
        ModelFixture fixture;
        AppModel& model = fixture.model();
        QCOMPARE(model.projectName(), QStringLiteral("Chưa đặt tên"));
        QVERIFY(!model.isDirty()); // never saved and empty
        model.setItems(photosIn(folder, "A"));
        QVERIFY(model.isDirty());
        model.write(url(folder / "My.Trip.velmora"));
        // Only the last extension is removed, so a dot within the name stays.
        QCOMPARE(model.projectName(), QStringLiteral("My.Trip"));
        QVERIFY(!model.isDirty());
        // With the clock moved on, the duration change must form an undo step of its own: undo has
        // to land on the state just saved, with the photo still in it.
        fixture.clock.advance(std::chrono::seconds(1));
        model.setSlideDuration(2);
        QVERIFY(model.isDirty());
        model.undo(); // an equal state again is clean again
        // Being dirty is a comparison with the saved state and not a flag set by edits, so undoing
        // back to that state clears it.
        QVERIFY(!model.isDirty());
        model.newProject();
        QVERIFY(!model.isDirty());
        QVERIFY(model.items().empty() && !model.projectURL());
        QVERIFY(model.undoStack().empty() && model.redoStack().empty());
        // A new project gets a seed from 1 to 999999, a far smaller range than the 64 bits the
        // file format accepts.
        QVERIFY(model.seed() >= 1 && model.seed() <= 999999);
        model.setSlideDuration(3.0); // recorded, as the first change of the new project
        QCOMPARE(model.undoStack().size(), std::size_t(1));
    }

    void opensThroughThePanelAfterAsking() {
        TempDir folder;
        ModelFixture writer;
        writer.model().setItems(photosIn(folder, "AB"));
        writer.model().write(url(folder / "Trip.velmora"));

        ModelFixture fixture;
        fixture.model().setItems(photosIn(folder, "C"));
        // No file choice is queued, because cancelling the question must end the step before the
        // file chooser.
        fixture.desktop.saveAnswers.push_back(SaveAnswer::cancel);
        fixture.model().openProjectPanel();
        QCOMPARE(fixture.model().items().size(), std::size_t(1)); // cancelled: nothing opened

        // The earlier answer was used up by the first call, so this one is for the second
        // question.
        fixture.desktop.saveAnswers.push_back(SaveAnswer::dontSave);
        fixture.desktop.openChoices.push_back(QString::fromStdString((folder / "Trip.velmora").string()));
        fixture.model().openProjectPanel();
        QCOMPARE(fixture.desktop.calls.last(),
                 QStringLiteral("chooseFileToOpen|projectOrJson|Mở project Velmora"));
        // Two slides, not three: the opened project replaces slide C and is not added to it.
        QCOMPARE(fixture.model().items().size(), std::size_t(2));
        QCOMPARE(fixture.model().projectName(), QStringLiteral("Trip"));
    }
};

// Runs under QCoreApplication, so no display is needed; the wait for the listed photos still has
// an event loop to run.
QTEST_GUILESS_MAIN(DocumentTest)
#include "DocumentTest.moc"
