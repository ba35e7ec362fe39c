// SPDX-License-Identifier: GPL-3.0-or-later
// Closing the window never loses work: with autosave off, unsaved changes are asked
// about; a running export is cancelled and waited for before the window goes.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "engine/SlideshowRenderer.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

// Closes the main window in different states and checks how often the save question comes up and
// whether the window goes. Each data row builds its own WindowFixture, passing --no-autosave where
// autosave must be off, and queues the scripted answer before the close, because the question is
// asked during it. Without an export the result is read straight after the close; with one, the
// test first waits for the export's callback.
class WindowCloseTest : public QObject {
    Q_OBJECT

  private slots:
    void unsavedChanges_data() {
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<int>("answer"); // SaveAnswer
        QTest::addColumn<bool>("byQuitItem");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("closed");

        const int cancel = int(SaveAnswer::cancel), dontSave = int(SaveAnswer::dontSave);
        // The queued answer is cancel in the rows that expect no question, so a question asked by
        // mistake would also keep the window open and fail the closed column.
        QTest::newRow("autosave on keeps the changes: no question") << true << true << cancel << false << 0 << true;
        QTest::newRow("autosave off, nothing unsaved") << false << false << cancel << false << 0 << true;
        QTest::newRow("autosave off, cancelled: the window stays") << false << true << cancel << false << 1 << false;
        QTest::newRow("autosave off, not saved: it closes") << false << true << dontSave << false << 1 << true;
        QTest::newRow("the quit item asks the same") << false << true << cancel << true << 1 << false;
    }

    void unsavedChanges() {
        QFETCH(bool, autosave);
        QFETCH(bool, unsaved);
        QFETCH(int, answer);
        QFETCH(bool, byQuitItem);
        WindowFixture f(autosave ? QStringList{} : QStringList{"--no-autosave"});
        QVERIFY(f.show());
        if (unsaved) f.addPhotos(2);
        f.desktop.saveAnswers = {SaveAnswer(answer)};
        // The quit item is found by position, as the last entry of the first menu, so an entry
        // added after it would be triggered here instead.
        if (byQuitItem)
            f.window().menuBar()->actions().front()->menu()->actions().back()->trigger();
        else
            f.window().close();
        QTEST(static_cast<int>(f.desktop.calls.filter("askSaveChanges").size()), "questions");
        QTEST(!f.window().isVisible(), "closed");
    }

    // Closing while an export runs cancels it, waits until it has ended, then closes.
    void closingDuringAnExport_data() {
        QTest::addColumn<bool>("autosave");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::newRow("autosave on") << true << int(SaveAnswer::cancel) << true;
        QTest::newRow("autosave off, changes not saved") << false << int(SaveAnswer::dontSave) << true;
        QTest::newRow("autosave off, cancelled: the export goes on") << false << int(SaveAnswer::cancel) << false;
    }

    void closingDuringAnExport() {
        QFETCH(bool, autosave);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        WindowFixture f(autosave ? QStringList{} : QStringList{"--no-autosave"});
        QVERIFY(f.show());
        f.addPhotos(3);
        f.desktop.saveAnswers = {SaveAnswer(answer)};
        const QString video = f.folder.filePath("video.mp4");
        bool finished = false;
        // Starts as true so that the later check for false passes only once the callback has
        // reported a failed export.
        bool written = true;
        f.model().exportTo(slideengine::fileUrlFromPath(video.toStdString()), false, [&](bool ok) {
            finished = true;
            written = ok;
        });
        QVERIFY(f.model().isExporting());

        f.window().close();
        // Not at once: the export is still writing.
        QVERIFY(f.window().isVisible());
        // After a cancelled close the export goes on, so the test stops it itself. The wait and
        // the checks below then hold for all rows: the callback gets false and no video file is
        // left.
        if (!closed) {
            QVERIFY(f.model().isExporting());
            f.model().renderer()->cancel();
        }
        QTRY_VERIFY_WITH_TIMEOUT(finished, 120000);
        QCoreApplication::processEvents();
        QVERIFY(!written);
        QVERIFY(!QFile::exists(video));
        // In the cancelled row the window must still be there: the end of the export must not
        // carry out the close that was refused earlier.
        QTEST(!f.window().isVisible(), "closed");
    }
};

QTEST_MAIN(WindowCloseTest)
#include "WindowCloseTest.moc"
