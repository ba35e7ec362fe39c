// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/LaunchArguments.h"

#include <QTest>

using velmora::LaunchArguments;
using Action = LaunchArguments::Action;
using Steps = std::vector<LaunchArguments::Step>;

Q_DECLARE_METATYPE(Steps)

class LaunchArgumentsTest : public QObject {
    Q_OBJECT

  private slots:
    void parse_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("disableAutosave");
        QTest::addColumn<bool>("restoreAutosave");
        QTest::addColumn<Steps>("steps");

        QTest::newRow("nothing restores the autosave") << QStringList{} << false << true << Steps{};
        QTest::newRow("no-autosave alone still restores")
            << QStringList{"--no-autosave"} << true << true << Steps{};
        QTest::newRow("folder") << QStringList{"--folder", "/p"} << false << false
                                << Steps{{Action::folder, "/p"}};
        QTest::newRow("unattended export turns autosave off")
            << QStringList{"--folder", "/p", "--music", "m.wav", "--auto-export", "out.mp4"} << true << false
            << Steps{{Action::folder, "/p"}, {Action::music, "m.wav"}, {Action::autoExport, "out.mp4"}};
        QTest::newRow("no-autosave is removed before pairing")
            << QStringList{"--folder", "/p", "--no-autosave", "--music", "/m"} << true << false
            << Steps{{Action::folder, "/p"}, {Action::music, "/m"}};
        QTest::newRow("an unknown flag eats the next argument")
            << QStringList{"--verbose", "--folder", "/p"} << false << false << Steps{};
        QTest::newRow("a leftover flag is ignored") << QStringList{"--project", "a.velmora", "--folder"}
                                                    << false << false << Steps{{Action::project, "a.velmora"}};
        QTest::newRow("a flag given twice is applied twice")
            << QStringList{"--music", "a", "--music", "b"} << false << false
            << Steps{{Action::music, "a"}, {Action::music, "b"}};
        QTest::newRow("a value equal to a flag counts as known")
            << QStringList{"--x", "--folder"} << false << false << Steps{};
        QTest::newRow("flags are case-sensitive")
            << QStringList{"--FOLDER", "/p"} << false << true << Steps{};
    }

    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, disableAutosave);
        QFETCH(bool, restoreAutosave);
        QFETCH(Steps, steps);
        const auto parsed = LaunchArguments::parse(arguments);
        QCOMPARE(parsed.disableAutosave, disableAutosave);
        QCOMPARE(parsed.restoreAutosave, restoreAutosave);
        QVERIFY(parsed.steps == steps);
    }
};

QTEST_GUILESS_MAIN(LaunchArgumentsTest)
#include "LaunchArgumentsTest.moc"
