// SPDX-License-Identifier: GPL-3.0-or-later
// Applying the command line to a fresh model: a folder, music or project that is
// not there stops the start-up at once, with every such path named.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "app/shell/Launch.h"
#include "engine/util/FileUrl.h"
#include "tests/app/support/ImportFixture.h"

using namespace velmora;
using velmora::test::ImportFixture;

// Runs each row's arguments through LaunchArguments::parse() and applyLaunchArguments() on a new
// model, with --auto-export added every time. A refused start can then be seen in three places:
// the model's status message, the quit code given to the desktop and the log beside the export
// target. initTestCase() creates the files once for all rows, and the rows are resolved against
// that folder only when they run.
class LaunchPathCheckTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;

    // "@" stands for the test's folder, which holds photos/, song.wav and show.velmora.
    QString resolved(QString text) const { return text.replace(QLatin1Char('@'), m_root.path()); }

    // A file that cannot be opened reads as empty, so a missing log shows up as a failed
    // comparison.
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

  private slots:
    void initTestCase() {
        QVERIFY(QDir().mkpath(m_root.filePath("photos")));
        QFile song(m_root.filePath("song.wav"));
        // Opening for writing creates the file; it stays empty, as nothing here needs sound in it.
        QVERIFY(song.open(QIODevice::WriteOnly));
        ImportFixture earlier;
        // Saved by a model of its own, so the row that opens it gets a real project file.
        earlier.model().write(slideengine::fileUrlFromPath(m_root.filePath("show.velmora").toStdString()));
        QVERIFY(QFile::exists(m_root.filePath("show.velmora")));
        // Makes the relative path in the "nowhere" row resolve inside the test's folder.
        QDir::setCurrent(m_root.path());
    }

    void missingPathsStopTheStartAtOnce_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message"); // empty: everything starts
        QTest::newRow("all there") << QStringList{"--project", "@/show.velmora", "--folder",
                                                  "@/photos",  "--music",        "@/song.wav"}
                                   << "";
        QTest::newRow("a folder that is not there")
            << QStringList{"--folder", "@/missing"} << "Không tìm thấy thư mục ảnh: @/missing";
        // The path exists but is no folder, and gets the same message as a missing one.
        QTest::newRow("a file given as the folder")
            << QStringList{"--folder", "@/song.wav"} << "Không tìm thấy thư mục ảnh: @/song.wav";
        QTest::newRow("music that is not there")
            << QStringList{"--folder", "@/photos", "--music", "@/gone.mp3"}
            << "Không đọc được file nhạc: @/gone.mp3 (không tìm thấy file)";
        // Music has separate wordings for a folder and for a missing file; the project rows below
        // share one.
        QTest::newRow("a folder given as the music")
            << QStringList{"--folder", "@/photos", "--music", "@/photos"}
            << "Không đọc được file nhạc: @/photos (đây là thư mục, không phải file)";
        QTest::newRow("a project that is not there")
            << QStringList{"--project", "@/old.velmora"} << "Không tìm thấy file project: @/old.velmora";
        QTest::newRow("a folder given as the project")
            << QStringList{"--project", "@/photos"} << "Không tìm thấy file project: @/photos";
        QTest::newRow("a relative path is named as looked for")
            << QStringList{"--folder", "nowhere"} << "Không tìm thấy thư mục ảnh: @/nowhere";
        // The messages are joined by a newline, folder before music.
        QTest::newRow("every missing path is named")
            << QStringList{"--folder", "@/a", "--music", "@/b.mp3"}
            << "Không tìm thấy thư mục ảnh: @/a\nKhông đọc được file nhạc: @/b.mp3 (không tìm thấy file)";
    }
    void missingPathsStopTheStartAtOnce() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        for (QString& argument : arguments)
            argument = resolved(argument);
        const QString out = m_root.filePath("out.mp4");
        // All rows share this log path, so one left by the previous row could be mistaken for this
        // row's.
        QFile::remove(out + ".log");

        ImportFixture fixture;
        AppModel& model = fixture.model();
        applyLaunchArguments(model, LaunchArguments::parse(arguments + QStringList{"--auto-export", out}));

        if (message.isEmpty()) {
            QVERIFY(model.projectURL().has_value());
            QVERIFY(model.browserFolder().has_value());
            QVERIFY2(model.musicURL().has_value(), qPrintable(model.statusMessage().value_or("")));
            QCOMPARE(model.statusMessage(), std::nullopt);
            QVERIFY(!fixture.desktop.quitCode); // waiting for the photos
            return;
        }
        message = resolved(message);
        QCOMPARE(model.statusMessage(), std::optional(message));
        // Nothing is applied if any path fails: with @/photos and @/gone.mp3 the folder is there,
        // yet it is not opened either.
        QVERIFY(!model.browserFolder() && !model.musicURL() && !model.projectURL());
        QVERIFY(!model.isLoadingBrowser());
        QCOMPARE(fixture.desktop.quitCode, std::optional(1));
        // The log entry is a single line, so the newline between two messages becomes a space.
        QCOMPARE(QString::fromUtf8(contents(out + ".log")),
                 QStringLiteral("FAIL ") + message.replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                     QStringLiteral(" 0.0s 0 slides\n"));
    }
};

QTEST_GUILESS_MAIN(LaunchPathCheckTest)
#include "LaunchPathCheckTest.moc"
