// SPDX-License-Identifier: GPL-3.0-or-later
// The export sheet and its progress view on a real model and window: the file name
// rule, the default name, the folder and its fallback, the figures of the choices,
// the progress figures, and exports started, refused and cancelled from the sheet.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTest>

#include "app/kit/ElidedLabel.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorSegmented.h"
#include "app/kit/ProSlider.h"
#include "app/kit/ProSwitch.h"
#include "app/kit/Symbols.h"
#include "app/model/AppModel.h"
#include "app/ui/ExportDialog.h"
#include "app/ui/ExportProgressView.h"
#include "app/ui/ExportSheet.h"
#include "app/ui/MainWindow.h"
#include "app/ui/ThumbnailSlot.h"
#include "app/ui/WindowSheets.h"
#include "engine/SlideshowRenderer.h"
#include "engine/testing/MediaInspector.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/WindowFixture.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::WindowFixture;

namespace {

// Opens the sheet on a shown window with `slides` generated photos.
ExportSheet& openSheet(WindowFixture& f, int slides = 2) {
    // The photos go in before the window is shown, and the export is begun last, because
    // beginExport() is what makes the dialog hold the sheet returned below. A test that needs a
    // setting or a project name to be there when the sheet opens must set it before calling this
    // helper.
    f.addPhotos(slides);
    // QVERIFY expands to a plain return on failure, which a function returning a reference does
    // not allow, so the check sits in a void lambda called on the spot. A failure is recorded for
    // the running test, but it leaves only the lambda and the lines below still run.
    [&] { QVERIFY(f.show()); }();
    f.model().beginExport();
    // The dialog keeps the sheet; callers only borrow it. Tests that close the dialog and begin
    // another export ask the dialog for its sheet again instead of using the earlier reference.
    return *f.window().sheets().exportDialog().sheet();
}

// A file that cannot be opened and an empty file both give an empty array. The tests that rely on
// kept bytes therefore compare against real content such as "keep me", first after the set-up and
// again at the end.
QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The export folder, set in the settings, already holding "show.mp4" with `bytes`.
QString folderHoldingShow(WindowFixture& f, const QByteArray& bytes) {
    // The setting is written before the sheet is opened, so the sheet starts in this folder. The
    // helper asserts nothing itself: a failed write would go unnoticed here, which is why its
    // callers compare the contents of show.mp4 right after calling it.
    const QString out = f.folder.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    f.settings().setValue(QStringLiteral("exportFolder"), out);
    QFile existing(out + QStringLiteral("/show.mp4"));
    if (existing.open(QIODevice::WriteOnly)) existing.write(bytes);
    return out;
}

// Runs the event loop until the model stops exporting, for up to 240 seconds, and gives false on a
// timeout. True says only that the export is over, whether it finished, failed or was cancelled,
// so callers go on to look at the status message and the files.
bool waitForExportEnd(WindowFixture& f) {
    return QTest::qWaitFor([&] { return !f.model().isExporting(); }, 240'000);
}

// The streams of a written file, by kind ("video", "audio"), as ffprobe reads them.
QMap<QString, QJsonObject> streamsOf(const QString& file) {
    // Needs ffprobe on the path. If it cannot start or prints nothing, the JSON is empty and so is
    // the map, and the caller's count of streams fails. The packet counting option is what fills
    // "nb_read_packets", which the export test compares with the number of frames.
    QProcess ffprobe;
    ffprobe.start(QStringLiteral("ffprobe"),
                  {"-v", "error", "-print_format", "json", "-show_streams", "-count_packets", file});
    ffprobe.waitForFinished(120'000);
    QMap<QString, QJsonObject> streams;
    // The map is keyed by stream kind, so a second stream of the same kind would replace the
    // first. toArray() returns by value, so the loop holds the array itself after the temporary
    // document is gone.
    for (const auto& stream : QJsonDocument::fromJson(ffprobe.readAllStandardOutput())
                                  .object()[QStringLiteral("streams")]
                                  .toArray())
        streams.insert(stream.toObject()[QStringLiteral("codec_type")].toString(), stream.toObject());
    return streams;
}

double secondsOf(const QJsonObject& stream, const char* field) {
    return stream[QLatin1String(field)].toString().toDouble();
}

} // namespace

// Each test that needs a window builds its own WindowFixture, so no model, settings or desktop
// record passes from one test or data row to the next. The desktop of the fixture stands in for
// the system dialogs: tests queue answers in it beforehand and read back the calls it recorded.
class ExportSheetTest : public QObject {
    Q_OBJECT

  private slots:
    // Together the rows fix the order of the cleaning steps as well as their results: outer spaces
    // go first, then one ".mp4" suffix, then leading dots. Spaces uncovered by a later step are
    // not trimmed again. A change of order breaks one of the rows below even if each step still
    // works alone.
    void cleanName_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("clean");
        // Trimming gives "Đám cưới: Lan/Minh.MP4", the suffix goes whatever its case, and the
        // colon and the slash each become a hyphen. The space after the colon stays, which gives
        // "Đám cưới- Lan-Minh".
        QTest::newRow("slashes, colon, spaces, suffix") << "  Đám cưới: Lan/Minh.MP4  "
                                                        << "Đám cưới- Lan-Minh";
        QTest::newRow("one suffix only") << "clip.mp4.mp4"
                                         << "clip.mp4";
        QTest::newRow("leading dots") << "...hidden"
                                      << "hidden";
        // Trimming changes nothing here, as the string begins with a dot; removing the dot then
        // leaves " x" with its space. Trimming after the dots were removed would give "x".
        QTest::newRow("a dot before a space") << ". x"
                                              << " x";
        // The space is inside the string while ".mp4" still follows it, so trimming does not reach
        // it. It becomes the last character only once the suffix is gone, and it is kept.
        QTest::newRow("the space before the suffix stays") << "x .mp4"
                                                           << "x ";
        QTest::newRow("no sub-folder") << "a/b"
                                       << "a-b";
        QTest::newRow("only spaces") << "   "
                                     << "";
        QTest::newRow("one dot") << "."
                                 << "";
        QTest::newRow("three dots") << "..."
                                    << "";
        // Shows that the suffix is removed before the leading dots. The other way round, the dot
        // would go first, "mp4" would no longer end in ".mp4", and the name would come out as
        // "mp4" instead of empty.
        QTest::newRow("only the suffix") << ".mp4"
                                         << "";
        QTest::newRow("space and upper-case suffix") << " .MP4"
                                                     << "";
    }

    void cleanName() {
        QFETCH(QString, typed);
        QFETCH(QString, clean);
        QCOMPARE(ExportSheet::cleanName(typed), clean);
    }

    // A name that cleans to nothing: no start, and Return asks nothing and starts nothing.
    void emptyNamesCannotStart() {
        // The three names reach nothing by different ways: trimming alone, removing a leading dot,
        // and trimming followed by removing the suffix. In each case the file line shows an
        // ellipsis in place of the name.
        WindowFixture f;
        ExportSheet& sheet = openSheet(f);
        for (const QString& typed : {QStringLiteral("   "), QStringLiteral("."), QStringLiteral(" .MP4")}) {
            sheet.nameField()->setText(typed);
            QVERIFY(!sheet.startButton()->isEnabled());
            QCOMPARE(sheet.fileLine()->text(), QStringLiteral("….mp4"));
            // Return goes to the name field, not to the disabled button, so the button's state
            // does not stop it. Starting has to refuse an empty name by itself, and before it asks
            // about replacing a file.
            QTest::keyClick(sheet.nameField(), Qt::Key_Return);
            QVERIFY(!f.model().isExporting());
            QVERIFY(f.desktop.calls.filter(QStringLiteral("confirmReplace")).isEmpty());
        }
    }

    void defaultName() {
        WindowFixture f;
        f.model().setAspect(AspectRatio::portrait);
        // The name comes from the project's file name without its suffix, followed by the aspect
        // with an "x" for the colon: "Cuoi.velmora" in portrait gives "Cuoi 9x16". Without a
        // project, as further down, "Velmora" takes the place of the file name.
        f.model().setProjectURL(slideengine::fileUrlFromPath("/projects/Cuoi.velmora"));
        ExportSheet& sheet = openSheet(f);
        QCOMPARE(sheet.name(), QStringLiteral("Cuoi 9x16"));
        // Only the first two parts of the subtitle are checked, the name and the number of slides.
        // Everything from the third part on is copied from the actual subtitle with section(), so
        // this comparison does not depend on it.
        QCOMPARE(sheet.subtitle(),
                 QStringLiteral("Cuoi · 2 slide · ") + sheet.subtitle().section(QStringLiteral(" · "), 2));
        // The sheet is closed and begun again so that the default name is worked out for the new
        // state. The last comparison takes the sheet from the dialog once more, since the one
        // opened above belongs to the earlier round.
        f.model().setShowExport(false);
        f.model().setProjectURL(std::nullopt);
        f.model().setAspect(AspectRatio::square);
        f.model().beginExport();
        QCOMPARE(f.window().sheets().exportDialog().sheet()->name(), QStringLiteral("Velmora 1x1"));
    }

    // The dialog takes each page whole: the form at 576 px, the progress at 460 px, no control cut off.
    void pagesFitTheDialog() {
        WindowFixture f;
        f.settings().setValue(QStringLiteral("exportFolder"), f.folder.path());
        // Three slides of 20 seconds make an export long enough to be still running while the
        // progress page is measured. The export folder was set to the fixture's own folder, so
        // what the export writes stays in there.
        f.model().setSlideDuration(20);
        ExportSheet& sheet = openSheet(f, 3);
        ExportDialog& dialog = f.window().sheets().exportDialog();
        // A part counts as whole when its full rectangle, moved into the dialog's coordinates,
        // lies inside the dialog. Comparing with its direct parent would not notice a parent that
        // is itself cut off.
        const auto whole = [&](QWidget* part) {
            return dialog.rect().contains(QRect(part->mapTo(&dialog, QPoint(0, 0)), part->size()));
        };
        QCOMPARE(dialog.width(), 576);
        QCOMPARE(sheet.width(), 576);
        // The elements of a braced list in a range-for must all have one type, so the differing
        // widget types are cast to QWidget*.
        for (QWidget* part :
             {static_cast<QWidget*>(sheet.startButton()), sheet.folderButton(),
              static_cast<QWidget*>(sheet.sizeLabel()), static_cast<QWidget*>(sheet.logoSwitch())})
            QVERIFY2(whole(part), qPrintable(part->accessibleName()));
        sheet.nameField()->setText(QStringLiteral("whole"));
        sheet.start();
        QVERIFY(f.model().isExporting());
        ExportProgressView& progress = *dialog.progressView();
        QCOMPARE(dialog.width(), 460);
        QCOMPARE(progress.width(), 460);
        QVERIFY(whole(progress.cancelButton()));
        QVERIFY(whole(progress.bar()));
        // The export is cancelled and waited for before the test ends, so the fixture is not torn
        // down under a running render.
        QTest::mouseClick(progress.cancelButton(), Qt::LeftButton);
        QVERIFY(waitForExportEnd(f));
    }

    void folder_data() {
        QTest::addColumn<QString>("stored"); // relative to the fixture's folder; "-" for empty
        QTest::addColumn<bool>("usesStored");
        QTest::newRow("none chosen") << "-" << false;
        QTest::newRow("gone") << "gone" << false;
        QTest::newRow("a file") << "file.txt" << false;
        QTest::newRow("a folder") << "out" << true;
    }

    // The stored folder only when it is a folder; the setting is never rewritten.
    void folder() {
        QFETCH(QString, stored);
        QFETCH(bool, usesStored);
        WindowFixture f;
        // The folder "out" and the file "file.txt" are made for every row, while "gone" is never
        // made. The rows then differ only in what the setting holds, and the setting is written
        // before the sheet opens and reads it.
        QVERIFY(QDir().mkpath(f.folder.filePath(QStringLiteral("out"))));
        QFile file(f.folder.filePath(QStringLiteral("file.txt")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString path = stored == QStringLiteral("-") ? QString() : f.folder.filePath(stored);
        f.settings().setValue(QStringLiteral("exportFolder"), path);
        ExportSheet& sheet = openSheet(f);
        // An empty path, a path that does not exist and a path to a plain file all lead to the
        // videos folder. The next comparison shows that this fallback is only used, not stored:
        // the setting still holds the unusable path.
        QCOMPARE(sheet.folder(), usesStored ? path : ExportSheet::videosFolder());
        QCOMPARE(f.settings().stringValue(QStringLiteral("exportFolder")), path);
    }

    void shownPath_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        QTest::newRow("inside home") << "/home/an/Videos"
                                     << "~/Videos";
        QTest::newRow("home itself") << "/home/an"
                                     << "~";
        // "/home/an2" begins with the same characters as "/home/an" but is another folder. A plain
        // prefix test would turn it into "~2/Videos", so the match has to end at a slash or at the
        // end of the path.
        QTest::newRow("not at a boundary") << "/home/an2/Videos"
                                           << "/home/an2/Videos";
        QTest::newRow("elsewhere") << "/media/disk"
                                   << "/media/disk";
    }

    void shownPath() {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        // The home folder is an argument, so the rows do not depend on the account that runs the
        // tests.
        QCOMPARE(ExportSheet::shownPath(path, QStringLiteral("/home/an")), shown);
    }

    // The chooser opens at the current folder; its choice is stored and shown.
    void chooseFolder() {
        WindowFixture f;
        const QString chosen = f.folder.filePath(QStringLiteral("chosen"));
        QVERIFY(QDir().mkpath(chosen));
        ExportSheet& sheet = openSheet(f);
        // Read before the click, since the chooser is expected to be opened at the folder that was
        // current then. The click replaces it.
        const QString before = sheet.folder();
        // One answer is queued for two clicks. The first click takes it; the second finds none,
        // which counts as a cancelled chooser and must leave the folder alone.
        f.desktop.folderChoices.push_back(chosen);
        QTest::mouseClick(sheet.folderButton(), Qt::LeftButton);
        QCOMPARE(f.desktop.calls.filter(QStringLiteral("chooseFolder")),
                 QStringList{QStringLiteral("chooseFolder|Chọn thư mục lưu video|") + before});
        QCOMPARE(f.settings().stringValue(QStringLiteral("exportFolder")), chosen);
        QCOMPARE(sheet.folder(), chosen);
        QCOMPARE(sheet.folderButton()->accessibleName(), QStringLiteral("Thư mục lưu: chosen"));
        QTest::mouseClick(sheet.folderButton(), Qt::LeftButton); // cancelled: nothing changes
        QCOMPARE(sheet.folder(), chosen);
    }

    // The expected rates all scale with pixels per second. 1080p at 30 fps comes to about 20.5
    // Mbps, shown as 21; the rate factor multiplies this unrounded value, so 0.4 gives 8.2 and 1.6
    // gives 32.8. HEVC takes about 0.6 of it, 12.3. Rounding happens only for display.
    void figures_data() {
        QTest::addColumn<ExportQuality>("quality");
        QTest::addColumn<AspectRatio>("aspect");
        QTest::addColumn<int>("fps");
        QTest::addColumn<slideengine::VideoCodec>("codec");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("bitrate");
        using slideengine::VideoCodec;
        QTest::newRow("1080p") << ExportQuality::hd << AspectRatio::landscape << 30 << VideoCodec::h264 << 1.0
                               << "1920 × 1080 · 30 fps · H.264 · Không nhạc"
                               << "21 Mbps";
        QTest::newRow("lowest quality")
            << ExportQuality::hd << AspectRatio::landscape << 30 << VideoCodec::h264 << 0.4
            << "1920 × 1080 · 30 fps · H.264 · Không nhạc"
            << "8 Mbps";
        QTest::newRow("highest quality")
            << ExportQuality::hd << AspectRatio::landscape << 30 << VideoCodec::h264 << 1.6
            << "1920 × 1080 · 30 fps · H.264 · Không nhạc"
            << "33 Mbps";
        QTest::newRow("HEVC") << ExportQuality::hd << AspectRatio::landscape << 30 << VideoCodec::hevc << 1.0
                              << "1920 × 1080 · 30 fps · HEVC · Không nhạc"
                              << "12 Mbps";
        // Four times the pixels and twice the frames of 1080p at 30 fps make eight times its
        // bitrate: 8 × 20.5 = 164. Multiplying the rounded 21 would give 168.
        QTest::newRow("4K at 60") << ExportQuality::uhd << AspectRatio::landscape << 60 << VideoCodec::h264
                                  << 1.0 << "3840 × 2160 · 60 fps · H.264 · Không nhạc"
                                  << "164 Mbps";
        QTest::newRow("portrait 720p") << ExportQuality::sd << AspectRatio::portrait << 30 << VideoCodec::h264
                                       << 1.0 << "720 × 1280 · 30 fps · H.264 · Không nhạc"
                                       << "9 Mbps";
        // The square takes the short side of the quality for both edges, 2160 × 2160 for 4K, where
        // portrait swaps the two sides of the landscape size.
        QTest::newRow("square 4K") << ExportQuality::uhd << AspectRatio::square << 24 << VideoCodec::h264
                                   << 1.0 << "2160 × 2160 · 24 fps · H.264 · Không nhạc"
                                   << "37 Mbps";
    }

    // The summary and the quality row follow every choice at once.
    void figures() {
        QFETCH(ExportQuality, quality);
        QFETCH(AspectRatio, aspect);
        QFETCH(int, fps);
        QFETCH(slideengine::VideoCodec, codec);
        QFETCH(double, rate);
        QFETCH(QString, format);
        QFETCH(QString, bitrate);
        WindowFixture f;
        ExportSheet& sheet = openSheet(f);
        // The sheet is already open when the choices are set on the model, so the labels can only
        // be right if the sheet follows the model's changes. Nothing here refreshes the sheet by
        // hand.
        f.model().setExportQuality(quality);
        f.model().setAspect(aspect);
        f.model().setExportFPS(fps);
        f.model().setCodec(codec);
        f.model().setExportRate(rate);
        QCOMPARE(sheet.formatLine()->text(), format);
        QCOMPARE(sheet.bitrateLabel()->text(), bitrate);
        // The size label is checked against the model's own estimate for the length of the preview
        // timeline, since the row names no length. The fixed megabyte figures are tested in
        // sizeOfAMinute().
        QCOMPARE(sheet.sizeLabel()->text(),
                 QString::asprintf(
                     "~%.0f MB", f.model().estimatedMegabytes(f.model().previewTimeline().totalDuration())));
    }

    // A minute at 1080p: the music adds its 256 kbit/s only while it is included.
    void sizeOfAMinute() {
        WindowFixture f;
        ExportSheet& sheet = openSheet(f);
        const auto mb = [&] { return QString::asprintf("~%.0f MB", f.model().estimatedMegabytes(60)); };
        // About 20.5 Mbit/s over 60 seconds, divided by 8, is 154 MB. Music at 256 kbit/s adds
        // 256,000 × 60 / 8 = 1.92 MB, which brings the rounded figure to 156.
        QCOMPARE(mb(), QStringLiteral("~154 MB"));
        f.model().setMusic(
            slideengine::fileUrlFromPath(f.folder.filePath(QStringLiteral("song.mp3")).toStdString()));
        f.model().setExportIncludesMusic(true);
        QCOMPARE(mb(), QStringLiteral("~156 MB"));
        QVERIFY(sheet.musicSwitch()->isEnabled());
        QVERIFY(sheet.formatLine()->text().endsWith(QStringLiteral("Stereo")));
        QCOMPARE(sheet.musicSwitch()->text(), QStringLiteral("Nhúng nhạc nền (song.mp3)"));
        // The click turns off only the flag for including the music; the music itself stays in the
        // model. The format line and the estimate still go back to the figures without sound, so
        // both depend on the flag and not just on the presence of a song.
        QTest::mouseClick(sheet.musicSwitch(), Qt::LeftButton);
        QVERIFY(!f.model().exportIncludesMusic());
        QVERIFY(sheet.formatLine()->text().endsWith(QStringLiteral("Không nhạc")));
        QCOMPARE(mb(), QStringLiteral("~154 MB"));
    }

    // Without music or logo the switches are off, disabled, and never write their flags.
    void switchesWithoutTheirFiles() {
        WindowFixture f;
        ExportSheet& sheet = openSheet(f);
        // Both flags are on in a fresh model, while the switches below show off because there is
        // no file to include. What a switch shows is thus derived from the flag and the file
        // together, and showing "off" must not be written back into the flag.
        QVERIFY(f.model().exportIncludesMusic() && f.model().exportIncludesLogo());
        for (ProSwitch* toggle : {sheet.musicSwitch(), sheet.logoSwitch()}) {
            QVERIFY(!toggle->isEnabled());
            QVERIFY(!toggle->isChecked());
            QTest::mouseClick(toggle, Qt::LeftButton);
        }
        QVERIFY(f.model().exportIncludesMusic() && f.model().exportIncludesLogo());
    }

    // The card shows the first slide's photo, asked at 240 px from the browser's cache; without
    // slides it has none. The start button carries the kit's share symbol.
    void summaryThumbnail() {
        WindowFixture f;
        ExportSheet& sheet = openSheet(f);
        // A copy and not a reference, as the items are removed further down.
        const std::string first = f.model().items().front().info.url;
        QVERIFY(!sheet.thumbnail()->isHidden());
        QCOMPARE(sheet.thumbnail()->size(), QSize(80, 46));
        QCOMPARE(sheet.thumbnailSlot().url(), first);
        QCOMPARE(sheet.thumbnailSlot().maxPixel(), 240);
        // The image arrives some time after the sheet has opened, so the test waits for it. The
        // peek that follows asks the application's cache for the same address and size, which
        // shows that the slot's picture went through the shared cache.
        QVERIFY(QTest::qWaitFor([&] { return !sheet.thumbnailSlot().image().isNull(); }, 20'000));
        QVERIFY(!f.app().thumbnails().peek(first, 240).isNull());
        QCOMPARE(sheet.startButton()->symbol(), std::string("square.and.arrow.up"));
        QVERIFY(Symbols::glyph(sheet.startButton()->symbol()).has_value());

        // The first slide removed: the card follows the new first photo; none left, no thumbnail.
        f.model().select(f.model().items().front().id, false, false, false);
        // The sheet opened with two photos. This removal leaves the second as the new first, and
        // the next one leaves none; the open card has to follow both without being reopened.
        f.model().removeSelected();
        QCOMPARE(sheet.thumbnailSlot().url(), f.model().items().front().info.url);
        f.model().select(f.model().items().front().id, false, false, false);
        f.model().removeSelected();
        QVERIFY(sheet.thumbnail()->isHidden());

        // Begins the export anew without any slides. The hidden thumbnail must also come from
        // building a sheet, not only from updating one that had a photo before.
        f.model().setShowExport(false);
        f.model().beginExport();
        QVERIFY(f.window().sheets().exportDialog().sheet()->thumbnail()->isHidden());
    }

    // Up and down by keyboard: back at the middle the rate is exactly 1, so the bitrate is automatic.
    void qualityBackAtTheMiddle() {
        WindowFixture f;
        ExportSheet& sheet = openSheet(f);
        ProSlider& slider = *sheet.rateSlider();
        slider.setFocus();
        // Each key press moves the rate by 0.1, so six of them go from 1.0 to 1.6, and six more in
        // the other direction come back.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&slider, Qt::Key_Up);
        QCOMPARE(f.model().exportRate(), 1.6);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(&slider, Qt::Key_Down);
        QCOMPARE(f.model().exportRate(), 1.0);
        // QCOMPARE allows doubles a tiny relative difference, so the comparison above would also
        // accept a rate just beside 1. An empty bitrate is the strict check: it needs a rate of
        // exactly 1, without the residue that adding and subtracting 0.1 can leave.
        QVERIFY(!f.model().exportSettings().bitrate);
        QCOMPARE(sheet.bitrateLabel()->text(), QStringLiteral("21 Mbps"));
    }

    void progressFigures_data() {
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<qint64>("totalFrames");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<int>("bar"); // of 1000
        // 150 of 600 frames are 25%, or 250 on a bar of 1000. 150 frames in 5 seconds make 30 fps,
        // and the 450 frames left at that speed take 15 seconds.
        QTest::newRow("a quarter") << qint64(150) << qint64(600) << 5.0 << "25% · 30 fps · còn 0:15" << 250;
        // No time has passed, so there is no speed to divide by: the fps and the time left are
        // shown as 0 while the percentage still counts. The next row does the same for a total of
        // 0 frames, where the share itself must not be divided out.
        QTest::newRow("all at once") << qint64(1) << qint64(1) << 0.0 << "100% · 0 fps · còn 0:00" << 1000;
        QTest::newRow("no frames to make") << qint64(0) << qint64(0) << 1.0 << "0% · 0 fps · còn 0:00" << 0;
        // 10 / 189 is 5.29%, shown as 5%, and 52.9 on the bar, rounded to 53. At 2 fps the
        // remaining 179 frames take 89.5 seconds, which rounds to 90 and is shown as 1:30.
        QTest::newRow("89.5 s left") << qint64(10) << qint64(189) << 5.0 << "5% · 2 fps · còn 1:30" << 53;
    }

    void progressFigures() {
        QFETCH(qint64, frame);
        QFETCH(qint64, totalFrames);
        QFETCH(double, elapsed);
        QFETCH(QString, figures);
        QFETCH(int, bar);
        WindowFixture f;
        ExportProgressView view(f.model());
        f.model().setExportPhase(QStringLiteral("Đang dựng video…"));
        f.model().setExportProgress(std::nullopt);
        // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator instead of a
        // share. The first report has to bring the maximum back before the value means anything.
        QCOMPARE(view.bar()->maximum(), 0); // moving, before the first report
        QVERIFY(view.figuresLabel()->isHidden());
        slideengine::RenderProgress report;
        report.phase = slideengine::RenderProgress::Phase::video;
        report.frame = frame;
        report.totalFrames = totalFrames;
        report.elapsed = elapsed;
        f.model().setExportProgress(report);
        QCOMPARE(view.figuresLabel()->text(), figures);
        QCOMPARE(view.bar()->value(), bar);
        QCOMPARE(view.phase()->text(), QStringLiteral("Đang dựng video…"));
        QTest::mouseClick(view.cancelButton(), Qt::LeftButton); // no export runs: nothing happens
    }

    // From the sheet to a file with music: 720p H.264 and AAC of the show's length, both
    // starting together; the music phase shows, the sheet closes, the file is revealed, no message.
    void exportsFromTheSheet() {
        WindowFixture f;
        const QString out = f.folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        f.model().setSlideDuration(1.5);
        f.model().setTransitionDuration(0.5);
        f.model().setMusic(velmora::test::testMusicUrl(10.0));
        ExportSheet& sheet = openSheet(f);
        QVERIFY(sheet.musicSwitch()->isChecked());
        // The answer must be queued before the click, because the chooser is asked during it.
        f.desktop.folderChoices.push_back(out);
        QTest::mouseClick(sheet.folderButton(), Qt::LeftButton);
        // With three equal segments, 5/6 of the width is the middle of the last one. The next line
        // confirms that this segment is 720p.
        QTest::mouseClick(
            sheet.qualityChoice(), Qt::LeftButton, {},
            QPoint(sheet.qualityChoice()->width() * 5 / 6, sheet.qualityChoice()->height() / 2));
        QCOMPARE(f.model().exportQuality(), ExportQuality::sd);
        sheet.nameField()->setText(QStringLiteral("show"));
        // What the progress view shows, read after the view has followed each change.
        QStringList phases;
        const QLabel& shownPhase = *f.window().sheets().exportDialog().progressView()->phase();
        // Slots connected directly to one signal run in the order in which they were connected.
        // The progress view exists and is connected before this line, so the label already shows
        // the new phase when the lambda reads it. Repeats of the same text are dropped.
        connect(&f.model(), &AppModel::exportPhaseChanged, this, [&] {
            if (phases.isEmpty() || phases.last() != shownPhase.text()) phases << shownPhase.text();
        });
        QTest::mouseClick(sheet.startButton(), Qt::LeftButton);
        QVERIFY(f.model().isExporting());
        QVERIFY(f.window().sheets().exportDialog().progressView()->isVisible());
        QVERIFY(waitForExportEnd(f));
        QVERIFY2(phases.contains(QStringLiteral("Đang ghép nhạc…")), qPrintable(phases.join(" | ")));
        QVERIFY(!f.window().sheets().exportDialog().isVisible());
        QVERIFY(!f.model().statusMessage());
        const QString file = out + QStringLiteral("/show.mp4");
        // Comparing with a list of one also shows that the file was revealed only once.
        QCOMPARE(f.desktop.revealed, QStringList{file});
        QVERIFY(f.desktop.calls.filter(QStringLiteral("confirmReplace")).isEmpty());

        const double total = f.model().previewTimeline().totalDuration();
        const auto streams = streamsOf(file);
        // The map has one entry per kind, so two entries mean video and audio and nothing else.
        QCOMPARE(streams.size(), 2);
        const QJsonObject video = streams[QStringLiteral("video")], audio = streams[QStringLiteral("audio")];
        QCOMPARE(video["codec_name"].toString(), QStringLiteral("h264"));
        QCOMPARE(video["width"].toInt(), 1280);
        QCOMPARE(video["height"].toInt(), 720);
        // Each video packet carries one frame, so the packet count is the frame count: a show of
        // 3.5 seconds at 30 fps needs 105.
        QCOMPARE(video["nb_read_packets"].toString().toInt(), static_cast<int>(std::lround(total * 30)));
        QCOMPARE(audio["codec_name"].toString(), QStringLiteral("aac"));
        QCOMPARE(audio["channels"].toInt(), 2);
        // In sync: both start at 0 and end within a video frame and an AAC frame of each other.
        const double slack = 1.0 / 30 + 1024.0 / 48000;
        QVERIFY(std::abs(secondsOf(video, "start_time")) < 1e-3);
        // An AAC frame holds 1024 samples, which is 21.3 ms at 48 kHz. The sound may start within
        // one such frame of zero, and its length may differ from the show's by that plus one video
        // frame of 33.3 ms, 54.7 ms in all.
        QVERIFY2(std::abs(secondsOf(audio, "start_time")) <= 1024.0 / 48000,
                 qPrintable(audio["start_time"].toString()));
        QVERIFY2(std::abs(secondsOf(audio, "duration") - total) <= slack,
                 qPrintable(audio["duration"].toString()));
        QVERIFY(std::abs(secondsOf(video, "duration") - total) <= 1.0 / 30);
    }

    void existingFile_data() {
        QTest::addColumn<bool>("replace");
        QTest::newRow("Huỷ") << false;
        QTest::newRow("Thay") << true;
    }

    // A file already there, asked about once from Return in the name field: "Huỷ" keeps it
    // byte for byte and the sheet open with its name; "Thay" writes the video over it.
    void existingFile() {
        QFETCH(bool, replace);
        WindowFixture f;
        const QString out = folderHoldingShow(f, "keep me");
        QCOMPARE(contents(out + QStringLiteral("/show.mp4")), QByteArray("keep me"));
        f.model().setSlideDuration(1);
        ExportSheet& sheet = openSheet(f, 1);
        sheet.nameField()->setText(QStringLiteral("show"));
        // Queued before Return is pressed, as the question is asked while the key is handled. The
        // comparison with a one-entry list below checks the wording and that the question came
        // once.
        f.desktop.replaceAnswers.push_back(replace);
        QTest::keyClick(sheet.nameField(), Qt::Key_Return);
        QCOMPARE(f.desktop.calls.filter(QStringLiteral("confirmReplace")),
                 QStringList{QStringLiteral("confirmReplace|Thay “show.mp4”?|Thư mục đã có file cùng tên.")});
        if (replace) {
            QVERIFY(f.model().isExporting());
            QVERIFY(waitForExportEnd(f));
            QVERIFY(!f.model().statusMessage());
            QVERIFY(!f.window().sheets().exportDialog().isVisible());
            const auto report =
                slideengine::MediaInspector::inspect((out + QStringLiteral("/show.mp4")).toStdString());
            QCOMPARE(QString::fromStdString(report.videoCodec), QStringLiteral("avc1"));
            // Hidden files are listed too, so a temporary file left beside the video would fail
            // the test. The same check follows a cancelled export.
            QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden),
                     QStringList{QStringLiteral("show.mp4")});
            return;
        }
        QVERIFY(!f.model().isExporting());
        QVERIFY(f.window().sheets().exportDialog().isVisible());
        // Compares addresses: the refused replacement must leave the very sheet that was open,
        // with what was typed in it, and not a new one with the default name.
        QCOMPARE(f.window().sheets().exportDialog().sheet(), &sheet);
        QCOMPARE(sheet.name(), QStringLiteral("show"));
        QCOMPARE(contents(out + QStringLiteral("/show.mp4")), QByteArray("keep me"));
    }

    void cancelsMidExport_data() {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("the button") << false;
        QTest::newRow("Escape") << true;
    }

    // Cancelled while it runs: no output, no message, a replaced file left as it was.
    void cancelsMidExport() {
        QFETCH(bool, byEscape);
        WindowFixture f;
        const QString out = folderHoldingShow(f, "old");
        QCOMPARE(contents(out + QStringLiteral("/show.mp4")), QByteArray("old"));
        // 3 slides of 20 seconds keep the render going long enough for the cancellation to fall in
        // the middle of it.
        f.model().setSlideDuration(20);
        ExportSheet& sheet = openSheet(f, 3);
        sheet.nameField()->setText(QStringLiteral("show"));
        f.desktop.replaceAnswers.push_back(true);
        QTest::mouseClick(sheet.startButton(), Qt::LeftButton);
        QVERIFY(f.model().isExporting());
        ExportDialog& dialog = f.window().sheets().exportDialog();
        QCOMPARE(dialog.progressView()->isVisible(), true);
        // Waits for the first progress report, so that the cancellation meets a render that is
        // really under way and not one still being set up.
        QVERIFY(QTest::qWaitFor([&] { return f.model().exportProgress().has_value(); }, 60'000));
        if (byEscape)
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.progressView()->cancelButton(), Qt::LeftButton);
        QVERIFY(waitForExportEnd(f));
        QVERIFY(!f.model().statusMessage());
        QVERIFY(!dialog.isVisible());
        // Replacing was agreed to, yet the old bytes are still there. That holds only if the
        // export leaves show.mp4 alone until the new video is complete.
        QCOMPARE(contents(out + QStringLiteral("/show.mp4")), QByteArray("old"));
        QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("show.mp4")});
        QVERIFY(f.desktop.revealed.isEmpty());
    }

    // On a fresh account the videos folder is made before the export needs it.
    void makesAMissingVideosFolder() {
        WindowFixture f;
        const QString home = f.folder.filePath(QStringLiteral("home"));
        QVERIFY(QDir().mkpath(home));
        // HOME belongs to the whole process, so it is kept here and put back at the end for the
        // tests that come after. It has to be changed before videosFolder() is called, as the path
        // is worked out from it.
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", home.toUtf8());
        const QString videos = ExportSheet::videosFolder();
        // Confirms that the changed HOME took effect before anything is created. Without it the
        // test could make its folder and video in the real home.
        QVERIFY(videos.startsWith(home));
        QVERIFY(!QFileInfo::exists(videos));
        ExportSheet& sheet = openSheet(f);
        QCOMPARE(sheet.folder(), videos);
        sheet.nameField()->setText(QStringLiteral("first"));
        sheet.start();
        // Checked straight after start(), without running the event loop: the folder has to be
        // there by the time start() returns.
        QVERIFY(QFileInfo(videos).isDir());
        QCOMPARE(f.model().exportURL(),
                 std::optional(slideengine::fileUrlFromPath((videos + "/first.mp4").toStdString())));
        // The address of the output is all this test needs, so the render is cut short. The
        // renderer may be null, in which case there is nothing to cancel; the wait works in both
        // cases.
        if (auto* renderer = f.model().renderer()) renderer->cancel();
        QVERIFY(waitForExportEnd(f));
        qputenv("HOME", oldHome);
    }
};

// Creates the QApplication that the widgets need and runs the private slots as tests.
QTEST_MAIN(ExportSheetTest)
#include "ExportSheetTest.moc"
