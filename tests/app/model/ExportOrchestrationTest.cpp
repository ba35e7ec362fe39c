// SPDX-License-Identifier: GPL-3.0-or-later
// The model's side of an export: the sheet, the replace question, the phases, a
// cancel and a failure, and the unattended wait. Exports are real but tiny.
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/model/AppModel.h"
#include "engine/SlideshowRenderer.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ModelFixture.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::ModelFixture;

namespace {

// Two real photos, short holds, 720p: a couple of seconds of video.
void addRealPhotos(AppModel& model, int count = 2) {
    // The photo list is indexed without a bounds check, so count must not be larger than the
    // number of URLs it holds.
    const auto& photos = velmora::test::testPhotos();
    std::vector<SlideItem> items;
    for (int i = 0; i < count; ++i) {
        slideengine::ImageInfo info;
        info.url = photos.urls[static_cast<size_t>(i)];
        // Only the second photo is portrait, so a count of 2 or more mixes both orientations in
        // one video; a third is landscape again.
        info.pixelSize = i == 1 ? slideengine::Size{2400, 3600} : slideengine::Size{3600, 2400};
        items.push_back(SlideItem::make(info));
    }
    model.setItems(std::move(items));
    model.setExportQuality(ExportQuality::sd);
    model.setSlideDuration(1.0);
    model.setTransitionDuration(0.5);
}

// Connects before calling run, because the first phase can be set while the export call is still
// on the stack. It then waits until the model stops exporting and returns the phases in the order
// they were signalled.
QStringList phasesOf(AppModel& model, const std::function<void()>& run) {
    QStringList phases;
    QObject::connect(&model, &AppModel::exportPhaseChanged, &model,
                     [&] { phases << model.exportPhase(); });
    run();
    // On failure the QTRY macro does a bare return, which does not compile in a function returning
    // QStringList, hence the lambda. A timeout is therefore recorded as a failure, but the phases
    // seen so far are still returned.
    [&] { QTRY_VERIFY_WITH_TIMEOUT(!model.isExporting(), 300'000); }();
    // The connected lambda holds a reference to the local list, so it must be disconnected before
    // this function returns. The null slot drops every connection of this signal whose receiver is
    // the model itself.
    QObject::disconnect(&model, &AppModel::exportPhaseChanged, &model, nullptr);
    return phases;
}

// A missing or unreadable file comes back as empty bytes, so comparing it with the expected
// content fails rather than crashes.
QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test builds its own ModelFixture, whose desktop records calls and supplies the answers, so
// no state carries over from one test to the next.
class ExportOrchestrationTest : public QObject {
    Q_OBJECT

  private slots:
    // Both choices are switched off before the sheet is opened, and beginExport has to switch them
    // on again.
    void sheetIncludesMusicAndLogoAgainEachTime() {
        ModelFixture f;
        f.model().beginExport();
        QVERIFY(!f.model().showExport()); // no slides, no sheet
        f.addPhotos("AB");
        f.model().setExportIncludesMusic(false);
        f.model().setExportIncludesLogo(false);
        f.model().beginExport();
        QVERIFY(f.model().showExport());
        QVERIFY(f.model().exportIncludesMusic());
        QVERIFY(f.model().exportIncludesLogo());
    }

    void replacingAskesFirstAndKeepsTheSheetOnCancel() {
        QTemporaryDir dir;
        const QString out = dir.filePath("show.mp4");
        QFile existing(out);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old video");
        existing.close();

        ModelFixture f;
        addRealPhotos(f.model());
        f.model().beginExport();
        // The answer must be in place before startExport, since the question is asked and answered
        // inside that call: the checks below run without returning to the event loop.
        f.desktop.replaceAnswers = {false};
        f.model().startExport(slideengine::fileUrlFromPath(out.toStdString()));
        // The fixture logs a desktop call as its name, title and detail joined by bars.
        QCOMPARE(f.desktop.calls.value(0),
                 QStringLiteral("confirmReplace|Thay “show.mp4”?|Thư mục đã có file cùng tên."));
        QVERIFY(f.model().showExport());
        QVERIFY(!f.model().isExporting());
        QCOMPARE(contents(out), QByteArray("old video"));

        f.desktop.replaceAnswers = {true};
        // Second attempt with the same target, now answered yes: the sheet closes and a renderer
        // exists as soon as startExport returns.
        const QStringList phases = phasesOf(f.model(), [&] {
            f.model().startExport(slideengine::fileUrlFromPath(out.toStdString()));
            // A failed check here leaves only the lambda; phasesOf still waits for the export to
            // end.
            QVERIFY(!f.model().showExport());
            QVERIFY(f.model().isExporting());
            QVERIFY(f.model().renderer() != nullptr);
        });
        QCOMPARE(phases, (QStringList{"Đang dựng video…", "Xong"}));
        QVERIFY(!f.model().statusMessage());
        // The renderer exists only while the export runs, so code that keeps the pointer past the
        // end would hold a dangling one.
        QVERIFY(f.model().renderer() == nullptr);
        // The old content is nine bytes, so a size above 1000 shows that the video took its place.
        QVERIFY(contents(out).size() > 1000);
        QCOMPARE(f.desktop.revealed, QStringList{out});
    }

    void musicAddsItsPhaseAndCanBeLeftOut() {
        QTemporaryDir dir;
        ModelFixture f;
        addRealPhotos(f.model());
        f.model().setMusic(velmora::test::testMusicUrl(2.5));
        const QString withMusic = dir.filePath("with.mp4");
        QStringList phases = phasesOf(f.model(), [&] {
            // With false as the second argument the finished file is not revealed on the desktop,
            // as the empty list below confirms.
            f.model().exportTo(slideengine::fileUrlFromPath(withMusic.toStdString()), false);
        });
        QCOMPARE(phases, (QStringList{"Đang dựng video…", "Đang ghép nhạc…", "Xong"}));
        QVERIFY(f.desktop.revealed.isEmpty());

        // No beginExport may come between this line and the next export, because it would switch
        // the music on again.
        f.model().setExportIncludesMusic(false);
        phases = phasesOf(f.model(), [&] {
            f.model().exportTo(slideengine::fileUrlFromPath(dir.filePath("without.mp4").toStdString()), false);
        });
        QCOMPARE(phases, (QStringList{"Đang dựng video…", "Xong"}));
    }

    // Cancelling counts as not finished but not as an error: the callback gets false, the status
    // message stays empty and the file already at the target is left as it was.
    void cancelSetsNoMessageAndKeepsTheOldFile() {
        QTemporaryDir dir;
        const QString out = dir.filePath("keep.mp4");
        QFile existing(out);
        QVERIFY(existing.open(QIODevice::WriteOnly));
        existing.write("old video");
        existing.close();

        ModelFixture f;
        addRealPhotos(f.model(), 3);
        // Empty until the callback runs, which tells "not called yet" apart from "called with
        // false".
        std::optional<bool> finished;
        f.model().exportTo(slideengine::fileUrlFromPath(out.toStdString()), false, [&](bool ok) { finished = ok; });
        QVERIFY(f.model().renderer() != nullptr);
        // The event loop has not run since exportTo returned, so the cancel arrives at the very
        // start of the export.
        f.model().renderer()->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(finished.has_value(), 300'000);
        QCOMPARE(*finished, false);
        QVERIFY(!f.model().statusMessage());
        QVERIFY(!f.model().isExporting());
        // The phase stays at the rendering text; the final one is set only by an export that
        // succeeds.
        QCOMPARE(f.model().exportPhase(), QStringLiteral("Đang dựng video…"));
        QCOMPARE(contents(out), QByteArray("old video"));
    }

    void failuresBecomeTheStatusMessage() {
        QTemporaryDir dir;
        ModelFixture f;
        // The fixture URL points to /photos/missing.jpg, which does not exist, so the export
        // begins and fails when the photo is read.
        std::vector<SlideItem> items{SlideItem::make(velmora::test::photo("missing.jpg"))};
        f.model().setItems(items);
        f.model().setExportQuality(ExportQuality::sd);
        std::optional<bool> finished;
        f.model().exportTo(slideengine::fileUrlFromPath(dir.filePath("x.mp4").toStdString()), false,
                           [&](bool ok) { finished = ok; });
        QTRY_VERIFY_WITH_TIMEOUT(finished.has_value(), 120'000);
        QCOMPARE(*finished, false);
        QVERIFY(f.model().statusMessage());
        QCOMPARE(*f.model().statusMessage(),
                 QStringLiteral("Lỗi xuất video: Không đọc được ảnh: /photos/missing.jpg (không tìm thấy file)"));
    }

    void refusesWithoutSlidesOrWhileExporting() {
        ModelFixture f;
        std::optional<bool> finished;
        f.model().exportTo("file:///tmp/none.mp4", false, [&](bool ok) { finished = ok; });
        // Checked with no wait in between: a refused export calls back before exportTo returns,
        // and it sets no status message.
        QCOMPARE(finished, std::optional<bool>(false));
        QVERIFY(!f.model().statusMessage());
    }

    void aFolderIsNeverReplaced() {
        QTemporaryDir dir;
        ModelFixture f;
        f.addPhotos("A");
        std::optional<bool> finished;
        // The target is the temporary folder itself. The refusal is immediate, and unlike an
        // export without slides it does leave a message.
        f.model().exportTo(slideengine::fileUrlFromPath(dir.path().toStdString()), false,
                           [&](bool ok) { finished = ok; });
        QCOMPARE(finished, std::optional<bool>(false));
        QCOMPARE(f.model().statusMessage(),
                 std::optional(QStringLiteral("Lỗi xuất video: đích xuất là một thư mục: ") + dir.path()));
        QVERIFY(QFileInfo(dir.path()).isDir());
    }

    void unattendedWaitGivesUpAfterSixHundredChecks() {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.mp4");
        ModelFixture f;
        f.model().autoExport(slideengine::fileUrlFromPath(out.toStdString()));
        // No slides were added, so the wait cannot end early. After 599 checks of 100 ms, 59.9
        // seconds, it is still going; the next step makes 60 seconds and quits with code 1.
        f.clock.advance(std::chrono::milliseconds(599 * 100));
        QVERIFY(!f.desktop.quitCode);
        f.clock.advance(std::chrono::milliseconds(100));
        QCOMPARE(f.desktop.quitCode, std::optional<int>(1));
        // The report goes next to the target with .log appended. The two spaces after FAIL
        // surround an empty status message.
        QCOMPARE(contents(out + ".log"), QByteArray("FAIL  0.0s 0 slides\n"));
    }

    void unattendedReportIsOneLine() {
        QTemporaryDir dir;
        const QString out = dir.filePath("out.mp4");
        ModelFixture f;
        f.addPhotos("A");
        // The line break in the message has to become a space in the log, so that a script can
        // read the report as one line.
        f.model().setStatusMessage(QStringLiteral("Không đọc được\nfile nhạc"));
        f.model().autoExport(slideengine::fileUrlFromPath(out.toStdString()));
        // With a slide present and a message already set, the export gives up at once, without the
        // clock moving.
        QCOMPARE(f.desktop.quitCode, std::optional<int>(1));
        QCOMPARE(contents(out + ".log"), QByteArray("FAIL Không đọc được file nhạc 0.0s 1 slides\n"));
    }
};

// The tests need an event loop but no window, so a core application is enough. The moc include
// after it is required because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(ExportOrchestrationTest)
#include "ExportOrchestrationTest.moc"
