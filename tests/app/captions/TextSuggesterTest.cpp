// SPDX-License-Identifier: GPL-3.0-or-later
#include <ctime>

#include <QDateTime>
#include <QImage>
#include <QSettings>
#include <QTest>
#include <QTimeZone>

#include "app/captions/TextSuggester.h"
#include "engine/util/FileUrl.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using velmora::TextSuggester::Context;
using velmora::TextSuggester::Scene;

// Checks the text side of TextSuggester against exact expected values: the fixed instructions, the
// prompt built from a Context and a Scene, the cleaning of suggested lines, the reason suggestions
// are unavailable, and the description of a photo. Context and Scene are registered as metatypes
// so they can be columns of the QTest tables that the _data slots fill and the matching slots
// fetch by name. The time zone is set before the first test, because the prompt writes the capture
// date in local time.
Q_DECLARE_METATYPE(TextSuggester::Context)
Q_DECLARE_METATYPE(TextSuggester::Scene)

namespace {

// Seconds since 2001 of a UTC wall-clock time.
double since2001(int year, int month, int day, int hour) {
    const QDateTime utc(QDate(year, month, day), QTime(hour, 0), QTimeZone::utc());
    // Moves the epoch from 1970 to the start of 2001, so 2001-01-02 00:00 UTC gives 86400 and
    // 2024-03-04 20:00 UTC gives 731275200.
    return static_cast<double>(utc.toSecsSinceEpoch() - 978307200);
}

// Gives text that looks the same but has other code points: "ộ" becomes a plain "o" followed by
// two combining marks. Tests use it to tell apart comparing by look from comparing by code point.
QString decomposed(const QString& text) {
    return text.normalized(QString::NormalizationForm_D);
}

} // namespace

class TextSuggesterTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test runs this slot once before the others. POSIX counts hours west of UTC as positive,
    // hence the minus sign for a zone in the east, and tzset makes the C library take up the
    // changed variable.
    void initTestCase() {
        // East of UTC, as a POSIX rule so no time zone database is needed: 7 hours ahead.
        qputenv("TZ", "ICT-7");
        ::tzset();
    }

    // The size counts UTF-8 bytes, where an accented Vietnamese letter takes two or three, so it
    // is larger than the number of characters. Any edit of the instructions that changes their
    // length has to change this number too.
    void instructionsAreFourNfcLinesOf388Bytes() {
        const QString& text = TextSuggester::instructions();
        QCOMPARE(text.toUtf8().size(), 388);
        QCOMPARE(text, text.normalized(QString::NormalizationForm_C));
        QCOMPARE(text.split(QLatin1Char('\n')).size(), 4);
        // Needed beside the split: three lines and a closing newline would also split into four
        // pieces, the last one empty.
        QVERIFY(!text.endsWith(QLatin1Char('\n')));
    }

    void promptHasOneLinePerFact_data() {
        QTest::addColumn<Context>("context");
        QTest::addColumn<Scene>("scene");
        QTest::addColumn<QString>("expected");

        // In order: photo URL, capture time, video style, project name, zero-based position,
        // number of slides, nearby texts. The two nullopt values leave out their lines, and
        // position 0 is written as slide 1.
        Context single{"file:///p/a.jpg", std::nullopt, QStringLiteral("Cưới"), std::nullopt, 0, 1, {}};
        // With one slide, position 0 is both first and last. The opening line wins and the closing
        // line is not added.
        QTest::newRow("the only slide of an unsaved project")
            << single << Scene{}
            << QStringLiteral("Phong cách video: Cưới.\n"
                              "Vị trí: slide 1 trên 1.\n"
                              "Đây là slide mở đầu: viết như tiêu đề video.\n"
                              "Gợi ý bốn câu chữ cho slide này.");

        Context firstOfTwo = single;
        firstOfTwo.count = 2;
        QTest::newRow("the first of two") << firstOfTwo << Scene{}
                                          << QStringLiteral("Phong cách video: Cưới.\n"
                                                            "Vị trí: slide 1 trên 2.\n"
                                                            "Đây là slide mở đầu: viết như tiêu đề video.\n"
                                                            "Gợi ý bốn câu chữ cho slide này.");

        // 20:00 UTC on the 4th is already the 5th seven hours east.
        Context last{"file:///p/c.jpg",
                     since2001(2024, 3, 4, 20),
                     QStringLiteral("Du lịch"),
                     QStringLiteral("Đà Lạt 2024"),
                     2,
                     3,
                     {QStringLiteral("Chào"), QStringLiteral("Tạm biệt")}};
        // The labels are joined by commas in the order given, and the second value is the number
        // of clear faces.
        Scene seen{{QStringLiteral("sky"), QStringLiteral("black and white")}, 2};
        QTest::newRow("the last of three, every fact")
            << last << seen
            << QStringLiteral("Phong cách video: Du lịch.\n"
                              "Tên dự án: Đà Lạt 2024.\n"
                              "Vị trí: slide 3 trên 3.\n"
                              "Đây là slide cuối: viết như lời kết.\n"
                              "Ngày chụp: 05/03/2024.\n"
                              "Nội dung ảnh (nhãn tiếng Anh): sky, black and white.\n"
                              "Số người thấy rõ mặt: 2.\n"
                              "Chữ đã có ở slide lân cận: Chào | Tạm biệt.\n"
                              "Gợi ý bốn câu chữ cho slide này.");

        // The user's own texts go in as they stand: no trimming, no escaping, no normal form.
        Context middle{"file:///p/b.jpg",
                       std::nullopt,
                       QStringLiteral("Sự kiện"),
                       QStringLiteral(" A.\nB "),
                       1,
                       3,
                       {QStringLiteral(" x | y "), decomposed(QStringLiteral("Hà Nội"))}};
        // Position 1 of 3 is neither first nor last, so no line about opening or closing appears.
        // A face count of 0 and an empty label list add no line either. The newline in the project
        // name stays, so one fact can span two lines of the prompt.
        QTest::newRow("a middle slide, user texts as they stand")
            << middle << Scene{{}, 0}
            << QStringLiteral("Phong cách video: Sự kiện.\n"
                              "Tên dự án:  A.\nB .\n"
                              "Vị trí: slide 2 trên 3.\n"
                              "Chữ đã có ở slide lân cận:  x | y  | ") +
                   decomposed(QStringLiteral("Hà Nội")) +
                   QStringLiteral(".\nGợi ý bốn câu chữ cho slide này.");
    }
    void promptHasOneLinePerFact() {
        QFETCH(Context, context);
        QFETCH(Scene, scene);
        QFETCH(QString, expected);
        // Compares UTF-8 bytes, so a composed letter in place of a decomposed one fails even
        // though both look alike.
        QCOMPARE(TextSuggester::prompt(context, scene).toUtf8(), expected.toUtf8());
    }

    void cleanTrimsAndDropsRepeats_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("avoiding");
        QTest::addColumn<QStringList>("expected");
        const QString vui = QStringLiteral("Ngày vui");

        QTest::newRow("curly quotes and a full stop")
            << QStringList{QStringLiteral("“Ngày vui”.")} << QStringList{} << QStringList{vui};
        // The first line has nothing left after trimming and is dropped, not returned as an empty
        // string.
        QTest::newRow("only full stops and quotes")
            << QStringList{QStringLiteral(" \"..'”“ "), vui} << QStringList{} << QStringList{vui};
        QTest::newRow("white space, any kind, at both ends")
            << QStringList{QStringLiteral("\t\u00A0 Ngày vui\u3000\n")} << QStringList{} << QStringList{vui};
        // Outer white space goes first, then quotes and full stops, and there is no second pass.
        // The space after the opening quote is therefore kept.
        QTest::newRow("white space uncovered by the quotes stays")
            << QStringList{QStringLiteral("“ Xin chào”")} << QStringList{}
            << QStringList{QStringLiteral(" Xin chào")};
        // Trimming works from both ends only: the first quote and the last full stop go, while the
        // quote after "Mẹ" and the three dots stay.
        QTest::newRow("marks inside the line stay")
            << QStringList{QStringLiteral("'Mẹ' nói... thương.")} << QStringList{}
            << QStringList{QStringLiteral("Mẹ' nói... thương")};
        QTest::newRow("case repeats: the first wins")
            << QStringList{QStringLiteral("NGÀY VUI"), vui} << QStringList{}
            << QStringList{QStringLiteral("NGÀY VUI")};
        QTest::newRow("a nearby text, ignoring case")
            << QStringList{QStringLiteral("Hạnh Phúc"), vui} << QStringList{QStringLiteral("hạnh phúc")}
            << QStringList{vui};
        // The comparison has to even out both case and normal form: the text to avoid is in
        // capitals and decomposed, the suggestion is neither.
        QTest::newRow("a nearby text in the other normal form")
            << QStringList{QStringLiteral("Hạnh phúc"), vui}
            << QStringList{decomposed(QStringLiteral("HẠNH PHÚC"))} << QStringList{vui};
        // The normal form matters for comparing only. The line that is returned keeps the code
        // points it came with.
        QTest::newRow("repeats in two normal forms")
            << QStringList{decomposed(vui), vui} << QStringList{} << QStringList{decomposed(vui)};
        // The spaces around the text to avoid count, so it differs from the trimmed suggestion and
        // the suggestion stays.
        QTest::newRow("texts to avoid are not trimmed")
            << QStringList{vui} << QStringList{QStringLiteral(" Ngày vui ")} << QStringList{vui};
        const QStringList five{QStringLiteral("Một"), QStringLiteral("Hai"), QStringLiteral("Ba"),
                               QStringLiteral("Bốn"), QStringLiteral("Năm")};
        // The prompt asks for four lines, but clean sets no limit of its own; a caller that wants
        // at most four has to cut the list.
        QTest::newRow("five lines, all returned") << five << QStringList{} << five;
    }
    void cleanTrimsAndDropsRepeats() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, avoiding);
        QFETCH(QStringList, expected);
        QCOMPARE(TextSuggester::clean(lines, avoiding), expected);
    }

    void availabilityComesFromTheSettingsInOrder_data() {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("expected"); // empty: available
        const QString missing = TextSuggester::facilityMissingText();
        QTest::newRow("the default") << CaptionSettings::defaultEndpoint() << true << QString();
        QTest::newRow("no endpoint") << QString() << true << missing;
        QTest::newRow("not http") << QStringLiteral("ftp://127.0.0.1/v1") << true << missing;
        QTest::newRow("not this machine") << QStringLiteral("http://192.168.1.20:8080/v1") << true << missing;
        QTest::newRow("turned off") << CaptionSettings::defaultEndpoint() << false
                                    << TextSuggester::turnedOffText();
        // Fixes the order of the checks: the endpoint is looked at before the switch, so with both
        // against it the missing facility is reported, not the switch.
        QTest::newRow("turned off without an endpoint") << QString() << false << missing;
    }
    void availabilityComesFromTheSettingsInOrder() {
        QFETCH(QString, endpoint);
        QFETCH(bool, on);
        QFETCH(QString, expected);
        CaptionSettings settings;
        settings.endpoint = endpoint;
        settings.suggestionsOn = on;
        // No reason becomes an empty string here, which is how the table writes "available".
        QCOMPARE(TextSuggester::unavailableReason(settings).value_or(QString()), expected);
    }

    // One QSettings object serves the whole test. QSettings holds values in memory, so each answer
    // after an outside edit shows that the file was read again.
    void settingsAreReadAfterAnEditOfTheFile() {
        velmora::test::TempDir dir;
        const QString path = QString::fromStdString((dir / "Velmora.conf").string());
        QSettings settings(path, QSettings::IniFormat);
        QCOMPARE(CaptionSettings::read(settings), CaptionSettings{}); // nothing stored: the defaults
        QCOMPARE(TextSuggester::unavailableReason(settings), std::nullopt);

        // As a person would edit it, behind the program's back.
        velmora::test::writeFile(dir / "Velmora.conf", "[General]\ncaptionSuggestions=false\n"
                                                       "captionModelName=qwen\n");
        QCOMPARE(TextSuggester::unavailableReason(settings), std::optional(TextSuggester::turnedOffText()));
        QCOMPARE(CaptionSettings::read(settings).modelName, QStringLiteral("qwen"));

        // Writes the file anew with the switch on, so the only thing left to refuse is an endpoint
        // on another machine.
        velmora::test::writeFile(dir / "Velmora.conf", "[General]\ncaptionSuggestions=true\n"
                                                       "captionModelEndpoint=http://10.0.0.2/v1\n");
        QCOMPARE(TextSuggester::unavailableReason(settings),
                 std::optional(TextSuggester::facilityMissingText()));
    }

    void describeReadsThePhotoOrGivesNothing() {
        velmora::test::TempDir dir;
        QImage grey(1200, 800, QImage::Format_RGB32);
        grey.fill(QColor(128, 128, 128));
        const auto path = dir / "grey.png";
        QVERIFY(grey.save(QString::fromStdString(path.string())));
        const Scene scene = TextSuggester::describe(slideengine::fileUrlFromPath(path));
        QCOMPARE(scene, (Scene{{QStringLiteral("black and white")}, 0}));

        // A file that cannot be decoded and a URL that is not a local file both give the default
        // Scene, so a caller gets no separate error to handle.
        velmora::test::writeFile(dir / "broken.jpg", "not a photo");
        QCOMPARE(TextSuggester::describe(slideengine::fileUrlFromPath(dir / "broken.jpg")), Scene{});
        QCOMPARE(TextSuggester::describe("https://example.com/a.jpg"), Scene{});
    }
};

// Runs with a QCoreApplication only. QImage and QColor work without a GUI application, so no
// display is needed.
QTEST_GUILESS_MAIN(TextSuggesterTest)
#include "TextSuggesterTest.moc"
