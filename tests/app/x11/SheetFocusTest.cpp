// SPDX-License-Identifier: GPL-3.0-or-later
// The keyboard after a sheet, on a real X display without a window manager: when the
// export sheet or the update sheet goes, however it goes, the window has the keyboard
// again, so Ctrl+Q and the single keys work at once.
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/kit/InspectorButton.h"
#include "app/model/AppModel.h"
#include "app/ui/ExportDialog.h"
#include "app/ui/ExportSheet.h"
#include "app/ui/UpdateDialog.h"
#include "app/ui/WindowSheets.h"
#include "app/update/Updater.h"
#include "tests/app/support/WindowFixture.h"

using namespace velmora;
using velmora::test::WindowFixture;

// One data-driven test gives each row a fresh window with two photos, brings up the export or
// update dialog, ends it in the way the row names, and then checks which window is active. The
// row's string steers both halves: one group of branches opens the sheet, a later group closes it.
// The steps between them make the sheet the active window first.
class SheetFocusTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // A skip raised in initTestCase makes Qt Test pass over the test functions too, so no row
        // runs on another platform.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("No X display: these cases run the real window under xvfb-run (install xvfb and xauth)");
    }

    void keyboardReturnsToTheWindow_data() {
        QTest::addColumn<QString>("ending");
        QTest::newRow("the form's cancel") << "cancel";
        QTest::newRow("Escape on the form") << "escape";
        QTest::newRow("the export ends") << "export";
        QTest::newRow("the update sheet closes") << "update";
        QTest::newRow("an export from the form ends") << "form export";
    }

    void keyboardReturnsToTheWindow() {
        QFETCH(QString, ending);
        WindowFixture f;
        f.addPhotos(2);
        QVERIFY(f.show());
        ExportDialog& exportDialog = f.window().sheets().exportDialog();
        UpdateDialog& updateDialog = f.window().sheets().updateDialog();
        // The cast gives both branches a common type, since references to two different dialog
        // classes have none by themselves.
        QDialog& sheet = ending == "update" ? static_cast<QDialog&>(updateDialog) : exportDialog;
        if (ending == "update") {
            f.app().updater().check(false);
        } else {
            f.model().beginExport();
            if (ending == "form export") {
                ExportSheet& form = *exportDialog.sheet();
                form.nameField()->setText(QStringLiteral("show"));
                f.settings().setValue("exportFolder", f.folder.path());
                QTRY_VERIFY(exportDialog.isVisible());
                QVERIFY(QTest::qWaitForWindowActive(&exportDialog));
                QTest::mouseClick(form.startButton(), Qt::LeftButton);
                // Checked without waiting: if the export were not yet running here, the later wait
                // for its end would be met at once.
                QVERIFY(f.model().isExporting());
            }
            if (ending == "export") {
                // This row presses no start button; the flag is raised by hand here and lowered
                // below to end the export.
                f.model().setShowExport(false);
                f.model().setIsExporting(true);
            }
        }
        QTRY_VERIFY(sheet.isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // What a window manager does with a new dialog over its window.
        sheet.activateWindow();
        // Without this the last check could pass although the focus had never left the window.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&sheet));

        if (ending == "cancel") f.model().setShowExport(false);
        if (ending == "escape") QTest::keyClick(&exportDialog, Qt::Key_Escape);
        if (ending == "export") f.model().setIsExporting(false);
        if (ending == "update") f.app().updater().close();
        // A started export has to finish by itself, so the limit is 120 seconds, not the five that
        // QTRY_VERIFY allows by default.
        if (ending == "form export")
            QVERIFY(QTest::qWaitFor([&] { return !f.model().isExporting(); }, 120'000));
        QTRY_VERIFY(!sheet.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f.window()));

        // And the window's shortcut reaches it.
        QTest::keyClick(&f.window(), Qt::Key_A, Qt::ControlModifier);
        // Ctrl+A must have selected both photos added at the start.
        QCOMPARE(f.model().selectedIDs().size(), std::size_t(2));
    }
};

QTEST_MAIN(SheetFocusTest)
#include "SheetFocusTest.moc"
