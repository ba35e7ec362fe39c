// SPDX-License-Identifier: GPL-3.0-or-later
// When the window's automatic update check runs, and what a manual check shows.
#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/kit/Settings.h"
#include "app/ui/Updater.h"

using namespace velmora;

// Drives an Updater over a settings file in a fresh temporary folder, so no stored value carries
// over from one row or test to the next. The table test seeds the stored values before it builds
// the updater, asks for the automatic check and reads from the phase whether one ran. The manual
// test follows the sheet from hidden to shown to closed.
class UpdaterTest : public QObject {
    Q_OBJECT

  private slots:
    void automaticCheck_data() {
        QTest::addColumn<QVariant>("autoCheck");
        QTest::addColumn<QVariant>("lastCheckAgo"); // seconds before now; none: never checked
        QTest::addColumn<bool>("checks");

        // An invalid QVariant leaves its key unwritten, so this row meets settings with neither
        // value in them.
        QTest::newRow("never checked") << QVariant() << QVariant() << true;
        QTest::newRow("turned off") << QVariant(false) << QVariant() << false;
        QTest::newRow("only false turns it off") << QVariant("maybe") << QVariant() << true;
        QTest::newRow("checked an hour ago") << QVariant() << QVariant(3600) << false;
        // A day is 86400 s: 86402 lies two seconds beyond it, the 3600 above well inside.
        QTest::newRow("checked just over a day ago") << QVariant(true) << QVariant(86402) << true;
    }

    void automaticCheck() {
        QFETCH(QVariant, autoCheck);
        QFETCH(QVariant, lastCheckAgo);
        QTemporaryDir folder;
        Settings settings(folder.filePath("Velmora.conf"));
        if (autoCheck.isValid()) settings.setValue("updateAutoCheck", autoCheck);
        if (lastCheckAgo.isValid())
            settings.setValue("updateLastCheck",
                              double(QDateTime::currentSecsSinceEpoch() - lastCheckAgo.toLongLong()));
        Updater updater(settings);
        // The spy must listen before the check starts, or an early signal would go uncounted.
        QSignalSpy sheet(&updater, &Updater::showSheetChanged);
        updater.checkAutomatically();
        QTEST(updater.phase() != Updater::Phase::idle, "checks");
        // A silent check that finds nothing shows nothing.
        QCOMPARE(sheet.count(), 0);
    }

    void manualCheckShowsTheSheetUntilClosed() {
        QTemporaryDir folder;
        Settings settings(folder.filePath("Velmora.conf"));
        Updater updater(settings);
        QVERIFY(!updater.showSheet());
        updater.check(false);
        QVERIFY(updater.showSheet());
        // Read straight after check() returns, with no wait between.
        QVERIFY(!updater.failure().isEmpty());
        updater.close();
        QVERIFY(!updater.showSheet());
    }
};

QTEST_GUILESS_MAIN(UpdaterTest)
#include "UpdaterTest.moc"
