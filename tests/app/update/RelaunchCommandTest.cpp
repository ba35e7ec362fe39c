// SPDX-License-Identifier: GPL-3.0-or-later
// The relaunch shell: it waits for the old process to end, then runs the new
// program, and nothing of the path it is given is ever read as shell text.
#include <unistd.h>

#include <QProcess>
#include <QTest>

#include "app/update/RelaunchCommand.h"
#include "tests/support/TempDir.h"

using namespace velmora;
namespace fs = std::filesystem;

class RelaunchCommandTest : public QObject {
    Q_OBJECT

  private slots:
    void startsTheNewProgramOnlyAfterTheOldProcessEnds() {
        velmora::test::TempDir root;
        const fs::path marker = root / "started";
        // Spaces, quotes, a command substitution and a line feed: all just a name.
        const fs::path bundle = root / "Velmora app 'one' \"two\" $(touch INJECTED) `touch INJECTED2`\nthree";
        const fs::path program = bundle / "bin" / "velmora";
        velmora::test::writeFile(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + marker.string() + "'\n");
        fs::permissions(program, fs::perms(0755));

        QProcess oldApp;
        oldApp.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(oldApp.waitForStarted());

        const qint64 shell = startRelaunchCommand(oldApp.processId(), program);
        QVERIFY(shell > 0);
        QTest::qWait(700); // several turns of the shell's loop
        QVERIFY(!fs::exists(marker));

        oldApp.kill();
        QVERIFY(oldApp.waitForFinished()); // reaped: the id is gone
        QTRY_VERIFY_WITH_TIMEOUT(fs::exists(marker), 10'000);
        QTRY_COMPARE(QString::fromStdString(velmora::test::readFile(marker)),
                     QString::fromStdString(program.string()));
        // The shell ran from "/"; neither substitution ran there or here.
        for (const char* name : {"INJECTED", "INJECTED2"}) {
            QVERIFY(!fs::exists(fs::path("/") / name));
            QVERIFY(!fs::exists(root / name));
            QVERIFY(!fs::exists(fs::current_path() / name));
        }
    }
};

QTEST_GUILESS_MAIN(RelaunchCommandTest)
#include "RelaunchCommandTest.moc"
