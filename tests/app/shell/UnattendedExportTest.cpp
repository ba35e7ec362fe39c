// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the velmora program as a person would from a terminal, on generated photos
// and music, and checks the video, the report and what is left behind.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

#include "engine/model/Preset.h"
#include "tests/support/TestAssets.h"

namespace {

struct Run {
    int exitCode = -1;
    QString output;
    qint64 milliseconds = 0;
};

class UnattendedExportTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_root;

    QString path(const QString& name) const { return m_root.filePath(name); }

    // A fresh data folder and temporary folder per run, so nothing the program
    // writes can hide among other files.
    Run velmora(const QStringList& arguments) {
        QDir().mkpath(path("home"));
        QDir().mkpath(path("data"));
        QDir(path("tmp")).removeRecursively();
        QDir().mkpath(path("tmp"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        process.start(QStringLiteral(VELMORA_BINARY), arguments);
        if (!process.waitForFinished(540'000)) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll()), timer.elapsed()};
    }

    static QJsonObject probe(const QString& file) {
        QProcess ffprobe;
        ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-print_format", "json", "-show_streams",
                                                  "-show_format", "-count_packets", file});
        ffprobe.waitForFinished(120'000);
        return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    }

    static QString readText(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Twelve photos: the six generated ones, twice under different names.
    QString makeTwelvePhotos() {
        const QString folder = path("photos");
        QDir().mkpath(folder);
        for (const auto& photo : velmora::test::testPhotos().paths) {
            for (const char* prefix : {"a_", "b_"}) {
                const auto target =
                    std::filesystem::path(folder.toStdString()) / (prefix + photo.filename().string());
                std::filesystem::copy_file(photo, target, std::filesystem::copy_options::overwrite_existing);
            }
        }
        return folder;
    }

    static void verifyFailReport(const QString& log) {
        QVERIFY2(QRegularExpression(QStringLiteral("^FAIL [^\\n]*\\d+\\.\\ds \\d+ slides\\n$"))
                     .match(log)
                     .hasMatch(),
                 qPrintable(log));
    }

  private slots:
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void exportsTwelvePhotosWithMusic() {
        const QString photos = makeTwelvePhotos();
        const QString music = QString::fromStdString(velmora::test::testMusic(10.0).string());
        const QString out = path("out.mp4");

        const Run run = velmora({"--folder", photos, "--music", music, "--auto-export", out});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));

        const QString log = readText(out + ".log");
        QVERIFY2(QRegularExpression(QStringLiteral("^OK \\d+\\.\\ds 12 slides\\n$")).match(log).hasMatch(),
                 qPrintable(log));

        const QJsonObject info = probe(out);
        const QJsonArray streams = info["streams"].toArray();
        QCOMPARE(streams.size(), 2);
        QJsonObject video, audio;
        for (const auto& s : streams)
            (s.toObject()["codec_type"] == "video" ? video : audio) = s.toObject();
        QCOMPARE(video["codec_name"].toString(), QStringLiteral("h264"));
        QCOMPARE(video["width"].toInt(), 1920);
        QCOMPARE(video["height"].toInt(), 1080);
        QCOMPARE(video["r_frame_rate"].toString(), QStringLiteral("30/1"));
        QCOMPARE(audio["codec_name"].toString(), QStringLiteral("aac"));
        QCOMPARE(audio["channels"].toInt(), 2);
        QCOMPARE(audio["sample_rate"].toString(), QStringLiteral("48000"));

        // The assembled project: twelve holds and eleven transitions of the default style.
        const auto preset = slideengine::Preset::wedding();
        const double total = 12 * preset.slideDuration + 11 * preset.transitionDuration;
        const int expectedFrames = std::max(1, static_cast<int>(std::lround(total * 30)));
        QCOMPARE(video["nb_read_packets"].toString().toInt(), expectedFrames);
        const double audioSeconds = audio["duration"].toString().toDouble();
        QVERIFY2(std::abs(audioSeconds - expectedFrames / 30.0) <= 1.0 / 30 + 1024.0 / 48000,
                 qPrintable(QString::number(audioSeconds)));

        // Autosave is off in an unattended run, and the work files are gone.
        QVERIFY2(QDir(path("data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty() ||
                     !QFile::exists(path("data/Velmora/autosave.velmora")),
                 "an autosave was written");
        QCOMPARE(QDir(path("tmp")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
        QCOMPARE(QDir(m_root.path()).entryList({".velmora-*"}, QDir::Files | QDir::Hidden), QStringList{});

        // A second run, with one photo only, replaces the video.
        const QString onePhoto = path("one");
        QDir().mkpath(onePhoto);
        QFile::copy(QString::fromStdString(velmora::test::testPhotos().paths[0].string()),
                    onePhoto + "/a.jpg");
        const Run again = velmora({"--folder", onePhoto, "--auto-export", out});
        QVERIFY2(again.exitCode == 0, qPrintable(again.output));
        QVERIFY(readText(out + ".log").endsWith(QStringLiteral(" 1 slides\n")));
        const int framesNow =
            probe(out)["streams"].toArray()[0].toObject()["nb_read_packets"].toString().toInt();
        QCOMPARE(framesNow, static_cast<int>(std::lround(preset.slideDuration * 30)));
    }

    void failuresAreReported_data() {
        QTest::addColumn<QString>("scenario");
        QTest::newRow("empty folder") << QStringLiteral("empty");
        QTest::newRow("unreadable music") << QStringLiteral("badmusic");
        QTest::newRow("unreadable project") << QStringLiteral("badproject");
        QTest::newRow("output is a folder") << QStringLiteral("folder");
    }

    void failuresAreReported() {
        QFETCH(QString, scenario);
        QDir().mkpath(path("empty"));
        const QString onePhoto = path("single");
        QDir().mkpath(onePhoto);
        QFile::copy(QString::fromStdString(velmora::test::testPhotos().paths[0].string()),
                    onePhoto + "/a.jpg");
        QFile bad(path("bad.mp3"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not music\n");
        bad.close();

        QString out = path(scenario + ".mp4");
        QStringList arguments;
        if (scenario == "badproject") arguments = {"--project", path("bad.mp3")};
        if (scenario == "empty") arguments = {"--folder", path("empty")};
        if (scenario == "badmusic") arguments = {"--folder", onePhoto, "--music", path("bad.mp3")};
        if (scenario == "folder") {
            QDir().mkpath(out);
            QFile marker(out + "/keep.txt");
            QVERIFY(marker.open(QIODevice::WriteOnly));
            marker.write("keep");
            marker.close();
            arguments = {"--folder", onePhoto};
        }
        arguments << "--auto-export" << out;

        const Run run = velmora(arguments);
        QVERIFY2(run.exitCode != 0, qPrintable(run.output));
        verifyFailReport(readText(out + ".log"));
        if (scenario == "folder") {
            QCOMPARE(readText(out + "/keep.txt"), QStringLiteral("keep"));
        } else {
            QVERIFY(!QFile::exists(out));
        }
    }

    // A path that is not there ends the run at once, and the report names it; started
    // anyway, a missing folder would wait a minute for photos that never come.
    void missingPathsFailAtOnce_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << QStringList{"--folder", "@/no-such-folder"}
                                << "Không tìm thấy thư mục ảnh: @/no-such-folder";
        QTest::newRow("music") << QStringList{"--folder", "@/photos", "--music", "@/gone.mp3"}
                               << "Không tìm thấy file nhạc: @/gone.mp3";
        QTest::newRow("project") << QStringList{"--project", "@/gone.velmora"}
                                 << "Không tìm thấy file project: @/gone.velmora";
    }
    void missingPathsFailAtOnce() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        QDir().mkpath(path("photos"));
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), m_root.path());
        reason.replace(QLatin1Char('@'), m_root.path());
        const QString out = path("missing.mp4");
        QFile::remove(out + ".log");

        const Run run = velmora(arguments + QStringList{"--auto-export", out});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(readText(out + ".log"),
                 QStringLiteral("FAIL ") + reason + QStringLiteral(" 0.0s 0 slides\n"));
        QVERIFY2(run.milliseconds < 1000, qPrintable(QString::number(run.milliseconds)));
        QVERIFY(!QFile::exists(out));
    }
};

} // namespace

QTEST_GUILESS_MAIN(UnattendedExportTest)
#include "UnattendedExportTest.moc"
