// SPDX-License-Identifier: GPL-3.0-or-later
// The dialogs over the main window: the export sheet, the update sheet and the
// status alert, as the model and the updater ask for them.
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "app/ui/ExportDialog.h"
#include "app/ui/ExportProgressView.h"
#include "app/ui/ExportSheet.h"
#include "app/ui/StatusAlert.h"
#include "app/ui/UpdateDialog.h"
#include "app/ui/WindowSheets.h"
#include "app/update/Updater.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

namespace {

// "export form", "export progress", "update" or "none".
QString shown(WindowFixture& f) {
    // Reads the dialogs themselves, not the model's flags. Open sheets are joined, so an export
    // form and an update sheet up together give "export form, update", which matches no expected
    // value: a passing row also proves that at most one sheet is open.
    WindowSheets& sheets = f.window().sheets();
    QStringList open;
    if (sheets.exportDialog().isVisible()) {
        // Form and progress are two pages of one dialog, so its visibility alone can't tell them
        // apart; the current page of the stack is compared by pointer with the progress view.
        const bool progress = sheets.exportDialog().findChild<QStackedWidget*>()->currentWidget() ==
                              sheets.exportDialog().progressView();
        open << (progress ? QStringLiteral("export progress") : QStringLiteral("export form"));
    }
    if (sheets.updateDialog().isVisible()) open << QStringLiteral("update");
    return open.isEmpty() ? QStringLiteral("none") : open.join(", ");
}

} // namespace

// The tests set state on the model or the updater and then look at the widgets, which have to
// follow. Each one builds its own WindowFixture, so no open sheet or setting passes from one test
// or data row to the next.
class WindowSheetsTest : public QObject {
    Q_OBJECT

  private slots:
    void sheets_data() {
        QTest::addColumn<bool>("showExport");
        QTest::addColumn<bool>("exporting");
        QTest::addColumn<bool>("updateWanted");
        QTest::addColumn<QString>("shown");
        // What is open once showExport is false while the other two flags stay as the row set
        // them.
        QTest::addColumn<QString>("afterTheFormCloses");

        QTest::newRow("nothing") << false << false << false << "none"
                                 << "none";
        QTest::newRow("the export form") << true << false << false << "export form"
                                         << "none";
        QTest::newRow("an export running") << false << true << false << "export progress"
                                           << "export progress";
        // With both flags set the progress page wins, and since the export still runs, clearing
        // showExport doesn't take the dialog away.
        QTest::newRow("the form turns into the progress") << true << true << false << "export progress"
                                                          << "export progress";
        QTest::newRow("an update offer") << false << false << true << "update"
                                         << "update";
        // The offer isn't lost while the form is up: the first look gives "export form", and after
        // setShowExport(false) the waiting update sheet appears. In the next row the export is
        // still running after that call, so the update goes on waiting.
        QTest::newRow("an update offer waits for the form") << true << false << true << "export form"
                                                            << "update";
        QTest::newRow("and for the export") << false << true << true << "export progress"
                                            << "export progress";
    }

    void sheets() {
        QFETCH(bool, showExport);
        QFETCH(bool, exporting);
        QFETCH(bool, updateWanted);
        WindowFixture f;
        f.addPhotos(2);
        QVERIFY(f.show());
        if (showExport) f.model().beginExport();
        // Only the flag is set and exportTo isn't called, so the progress page is tested without
        // rendering a video.
        f.model().setIsExporting(exporting);
        if (updateWanted) f.app().updater().check(false);
        QCoreApplication::processEvents();
        QTEST(shown(f), "shown");

        f.model().setShowExport(false);
        QCoreApplication::processEvents();
        QTEST(shown(f), "afterTheFormCloses");
        f.model().setIsExporting(false);
    }

    // Escape closes the form, but not during an export; on the update sheet it runs only
    // the phase's Escape button, and a failed check has none.
    void escape() {
        WindowFixture f;
        f.addPhotos(2);
        QVERIFY(f.show());
        f.model().beginExport();
        f.model().setIsExporting(true);
        ExportDialog& exportDialog = f.window().sheets().exportDialog();
        // Both ways out are tried, the key and a plain close(), as they can reach the dialog by
        // different paths.
        QTest::keyClick(&exportDialog, Qt::Key_Escape);
        exportDialog.close();
        QVERIFY(exportDialog.isVisible());
        // The flag is checked as well as the dialog: if Escape had cleared it, the dialog would
        // stay for now but vanish when the export ended.
        QVERIFY(f.model().showExport());

        f.model().setIsExporting(false);
        // showExport is still set, so with the export over the same dialog is back on its form,
        // and now Escape both clears the flag and hides the dialog.
        QTest::keyClick(&exportDialog, Qt::Key_Escape);
        QVERIFY(!f.model().showExport());
        QVERIFY(!exportDialog.isVisible());

        f.app().updater().check(false);
        // The check ends later, from the event loop, so the phase is polled. The failed phase is
        // the one needed here, as it has no button for Escape to run.
        QTRY_COMPARE(f.app().updater().phase().kind(), UpdatePhase::Kind::failed);
        UpdateDialog& updateDialog = f.window().sheets().updateDialog();
        QVERIFY(updateDialog.isVisible());
        QTest::keyClick(&updateDialog, Qt::Key_Escape);
        updateDialog.close();
        QVERIFY(updateDialog.isVisible());
        // Closing through the updater is what takes the sheet down, with no event processing
        // needed in between.
        f.app().updater().close();
        QVERIFY(!updateDialog.isVisible());
    }

    // Each showing of the form starts with the default name, whatever was typed, and the
    // folder of the settings.
    void theFormStartsOverAtEachShowing() {
        WindowFixture f;
        f.addPhotos(1);
        const QString videos = f.folder.filePath(QStringLiteral("videos"));
        QVERIFY(QDir().mkpath(videos));
        // Stored before beginExport, because the form takes its folder when it is shown.
        f.settings().setValue("exportFolder", videos);
        QVERIFY(f.show());
        f.model().beginExport();
        ExportSheet* first = f.window().sheets().exportDialog().sheet();
        QVERIFY(first);
        QCOMPARE(first->name(), QStringLiteral("Velmora 16x9"));
        QCOMPARE(first->folder(), videos);
        first->setName(QStringLiteral("typed"));
        f.model().setShowExport(false);
        f.model().beginExport();
        ExportSheet* second = f.window().sheets().exportDialog().sheet();
        // Each showing builds a new sheet instead of resetting the old one, so a pointer kept from
        // an earlier showing must not be used; here it is only compared.
        QVERIFY(second != first);
        QCOMPARE(second->name(), QStringLiteral("Velmora 16x9"));
    }

    // However the alert goes away the message is cleared, so the next one shows again.
    void alerts_data() {
        QTest::addColumn<QString>("dismissal");
        QTest::newRow("OK") << "ok";
        QTest::newRow("Escape") << "escape";
        QTest::newRow("the close button") << "close";
    }

    void alerts() {
        QFETCH(QString, dismissal);
        WindowFixture f;
        QVERIFY(f.show());
        StatusAlert& alert = f.window().sheets().statusAlert();
        // The second message is the real test: it shows only if dismissing the first one cleared
        // both the message and the box.
        for (const QString& message :
             {QStringLiteral("Không mở được project: hỏng"), QStringLiteral("Thứ hai")}) {
            f.model().setStatusMessage(message);
            QMessageBox* box = alert.box();
            QVERIFY(box && box->isVisible());
            QCOMPARE(box->windowTitle(), QStringLiteral("Velmora"));
            QCOMPARE(box->text(), message);
            // Plain text keeps characters such as < and & in a message, for example from a file
            // name, from being read as markup.
            QCOMPARE(box->textFormat(), Qt::PlainText);
            // With a single button QMessageBox treats that button as the answer to Escape too,
            // which the escape row relies on; a second button could change that.
            QCOMPARE(box->buttons().size(), 1);
            QCOMPARE(box->buttons().front()->text(), QStringLiteral("OK"));
            if (dismissal == "ok") box->buttons().front()->click();
            if (dismissal == "escape") QTest::keyClick(box, Qt::Key_Escape);
            if (dismissal == "close") box->close();
            QCoreApplication::processEvents();
            QVERIFY(!f.model().statusMessage());
            QVERIFY(!alert.box());
        }
    }

    // A second message while the alert is up shows in the same alert.
    void aNewMessageReplacesTheShownOne() {
        WindowFixture f;
        QVERIFY(f.show());
        f.model().setStatusMessage(QStringLiteral("Một"));
        QMessageBox* box = f.window().sheets().statusAlert().box();
        f.model().setStatusMessage(QStringLiteral("Hai"));
        // The same box is kept and only its text changes from the first message to the second, so
        // alerts don't pile up and one dismissal is enough.
        QCOMPARE(f.window().sheets().statusAlert().box(), box);
        QCOMPARE(box->text(), QStringLiteral("Hai"));
    }
};

QTEST_MAIN(WindowSheetsTest)
#include "WindowSheetsTest.moc"
