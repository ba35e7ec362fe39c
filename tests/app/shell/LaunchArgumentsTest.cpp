// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/LaunchArguments.h"

#include <QDir>
#include <QTest>

using velmora::LaunchArguments;
using Action = LaunchArguments::Action;
using Steps = std::vector<LaunchArguments::Step>;

// Feeds argument lists to LaunchArguments::parse() and compares the parts of its result: the
// ordered steps, the two autosave switches and the documents to hand over. parse() first takes out
// --no-autosave and project files named on their own, then reads what is left as pairs of flag and
// value, and many rows depend on that order. Steps is declared as a metatype so that it can be a
// column of the test tables.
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
        // The two switches are independent: the old autosave is still restored while new ones are
        // turned off.
        QTest::newRow("no-autosave alone still restores")
            << QStringList{"--no-autosave"} << true << true << Steps{};
        QTest::newRow("folder") << QStringList{"--folder", "/p"} << false << false
                                << Steps{{Action::folder, "/p"}};
        // Here disableAutosave comes from --auto-export alone, as --no-autosave is not given.
        QTest::newRow("unattended export turns autosave off")
            << QStringList{"--folder", "/p", "--music", "m.wav", "--auto-export", "out.mp4"} << true << false
            << Steps{{Action::folder, "/p"}, {Action::music, "m.wav"}, {Action::autoExport, "out.mp4"}};
        // Left in place, --no-autosave would pair with --music and strand /m, losing the music
        // step.
        QTest::newRow("no-autosave is removed before pairing")
            << QStringList{"--folder", "/p", "--no-autosave", "--music", "/m"} << true << false
            << Steps{{Action::folder, "/p"}, {Action::music, "/m"}};
        // The pairs are --verbose with --folder, then /p alone, so there is no step. The known
        // flag among the arguments still stops the restore.
        QTest::newRow("an unknown flag eats the next argument")
            << QStringList{"--verbose", "--folder", "/p"} << false << false << Steps{};
        QTest::newRow("a leftover flag is ignored")
            << QStringList{"--project", "a.velmora", "--folder"} << false << false
            << Steps{{Action::project, "a.velmora"}};
        // Both steps are kept in the order given; the later does not replace the earlier.
        QTest::newRow("a flag given twice is applied twice")
            << QStringList{"--music", "a", "--music", "b"} << false << false
            << Steps{{Action::music, "a"}, {Action::music, "b"}};
        // --folder is only the value of --x and gives no step, yet its presence is enough to
        // switch the restore off.
        QTest::newRow("a value equal to a flag counts as known")
            << QStringList{"--x", "--folder"} << false << false << Steps{};
        QTest::newRow("flags are case-sensitive")
            << QStringList{"--FOLDER", "/p"} << false << true << Steps{};
    }

    // Documents named on their own are handed over, absolute, and never paired.
    void handOvers_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("handOvers");
        QTest::addColumn<Steps>("steps");

        // Relative names are expected against the current folder, so it must not change between
        // building the rows and parsing.
        const QString here = QDir::currentPath();
        QTest::newRow("a relative project file")
            << QStringList{"a.velmora"} << QStringList{here + "/a.velmora"} << Steps{};
        QTest::newRow("an absolute one, beside a pair")
            << QStringList{"/p/Trip.velmora", "--music", "/m.wav"} << QStringList{"/p/Trip.velmora"}
            << Steps{{Action::music, "/m.wav"}};
        // With b.velmora gone, --x pairs with --folder and /p is left over. Had it stayed,
        // --folder and /p would have paired and made a step.
        QTest::newRow("taken out before pairing") << QStringList{"--x", "b.velmora", "--folder", "/p"}
                                                  << QStringList{here + "/b.velmora"} << Steps{};
        QTest::newRow("after no-autosave")
            << QStringList{"--no-autosave", "/t/c.velmora"} << QStringList{"/t/c.velmora"} << Steps{};
        QTest::newRow("another case is not a project")
            << QStringList{"a.VELMORA"} << QStringList{} << Steps{};
        QTest::newRow("a photo is not") << QStringList{"photo.jpg"} << QStringList{} << Steps{};
        QTest::newRow("only the extension") << QStringList{"/p/.velmora"} << QStringList{} << Steps{};
        // A known flag keeps the project file that follows it, unlike the unknown --x above.
        QTest::newRow("a project flag's value stays its value")
            << QStringList{"--project", "a.velmora"} << QStringList{}
            << Steps{{Action::project, "a.velmora"}};
        QTest::newRow("a folder flag's value too")
            << QStringList{"--folder", "album.velmora"} << QStringList{}
            << Steps{{Action::folder, "album.velmora"}};
        // The project file is neither handed over nor paired; it is a leftover without effect.
        QTest::newRow("an unattended export takes none")
            << QStringList{"--auto-export", "out.mp4", "a.velmora"} << QStringList{}
            << Steps{{Action::autoExport, "out.mp4"}};
    }

    void handOvers() {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, handOvers);
        QFETCH(Steps, steps);
        const auto parsed = LaunchArguments::parse(arguments);
        QCOMPARE(parsed.handOvers, handOvers);
        // Vector equality covers the number and order of the steps as well as their contents.
        QVERIFY(parsed.steps == steps);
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
