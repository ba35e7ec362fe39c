// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the velmora program as a person would from a terminal, on generated photos
// and music, and checks the video, the report and what is left behind.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <unistd.h>

#include <filesystem>

#include "engine/model/Preset.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

namespace {

// Starts the built program with export arguments, waits for its end and judges it by its exit
// code, its printed output, the one-line report beside the video and the files on disk. One helper
// prepares the environment and returns these results as a Run; the tests build inputs in a shared
// temporary root and compare. Reports are checked as text, so a change to a Vietnamese message or
// to the report's layout has to be made here too. Videos are measured with ffprobe, and the
// terminal case goes through a pseudo-terminal instead of the helper.
struct Run {
    // Stays -1 for a run that crashed or was killed, which no check for 0 or 1 accepts.
    int exitCode = -1;
    QString output;
    qint64 milliseconds = 0;
};

class UnattendedExportTest : public QObject {
    Q_OBJECT

  private:
    // One root serves the whole class. Files from earlier tests remain in it, so tests use output
    // names of their own or clear what they are about to read.
    QTemporaryDir m_root;

    QString path(const QString& name) const { return m_root.filePath(name); }

    // A fresh data folder and temporary folder per run, so nothing the program
    // writes can hide among other files.
    // wrapper: a program (and its arguments) that runs velmora, such as setpriv.
    Run velmora(const QStringList& arguments, const QStringList& wrapper = {}) {
        QDir().mkpath(path("home"));
        QDir().mkpath(path("data"));
        // Emptied before the run and not after it, so a test can list what this run left behind.
        QDir(path("tmp")).removeRecursively();
        QDir().mkpath(path("tmp"));
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path("home"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With no display and no platform plugin named, the program has to manage an export
        // without a window system by itself.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        // Progress and library messages arrive on standard error; merging puts them into
        // Run::output with the rest.
        process.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        if (wrapper.isEmpty()) {
            process.start(QStringLiteral(VELMORA_BINARY), arguments);
        } else {
            // The wrapper's own arguments come first, then the program, then its arguments, as in
            // "setpriv --reuid=65534 velmora --folder ...".
            process.start(wrapper.first(), wrapper.mid(1) + QStringList{QStringLiteral(VELMORA_BINARY)} + arguments);
        }
        // After nine minutes the run is killed. The second wait collects the dead process, whose
        // exit status then turns the code into -1.
        if (!process.waitForFinished(540'000)) {
            process.kill();
            process.waitForFinished();
        }
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAll()), timer.elapsed()};
    }

    // -count_packets makes ffprobe read the whole file and fill nb_read_packets, which the tests
    // take as the number of video frames. If ffprobe fails, the object is empty and the callers'
    // comparisons fail.
    static QJsonObject probe(const QString& file) {
        QProcess ffprobe;
        ffprobe.start(QStringLiteral("ffprobe"), {"-v", "error", "-print_format", "json", "-show_streams",
                                                  "-show_format", "-count_packets", file});
        ffprobe.waitForFinished(120'000);
        return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
    }

    // A missing file reads as empty text, so a report that was never written fails the pattern
    // checks instead of needing a check of its own.
    static QString readText(const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Twelve photos: the six generated ones, twice under different names.
    QString makeTwelvePhotos() {
        const QString folder = path("photos");
        QDir().mkpath(folder);
        for (const auto& photo : velmora::test::testPhotos().paths) {
            // The prefixes keep the copies apart: six photos times two prefixes make twelve files.
            // Overwriting allows the folder to be filled again.
            for (const char* prefix : {"a_", "b_"}) {
                const auto target =
                    std::filesystem::path(folder.toStdString()) / (prefix + photo.filename().string());
                std::filesystem::copy_file(photo, target, std::filesystem::copy_options::overwrite_existing);
            }
        }
        return folder;
    }

    // Keeps the lines that begin with the Vietnamese for "in progress" and the closing "Xong"
    // (done), and drops whatever the libraries print between them.
    static QStringList progressLines(const QString& output) {
        QStringList lines;
        for (const QString& line : output.split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Đang ")) || line == QStringLiteral("Xong")) lines << line;
        return lines;
    }

    // A failed QVERIFY2 returns from this helper alone: the test is marked as failed, but its
    // caller carries on with the next check.
    static void verifyFailReport(const QString& log) {
        QVERIFY2(QRegularExpression(QStringLiteral("^FAIL [^\\n]*\\d+\\.\\ds \\d+ slides\\n$"))
                     .match(log)
                     .hasMatch(),
                 qPrintable(log));
    }

  private slots:
    // When this fails, Qt Test skips the test functions, so none of them writes to a path without
    // a root.
    void initTestCase() { QVERIFY(m_root.isValid()); }

    void exportsTwelvePhotosWithMusic() {
        const QString photos = makeTwelvePhotos();
        const QString music = QString::fromStdString(velmora::test::testMusic(10.0).string());
        const QString out = path("out.mp4");

        const Run run = velmora({"--folder", photos, "--music", music, "--auto-export", out});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output));

        const QString log = readText(out + ".log");
        // The anchors demand that the report is exactly one line, such as "OK 12.3s 12 slides",
        // ended by a newline.
        QVERIFY2(QRegularExpression(QStringLiteral("^OK \\d+\\.\\ds 12 slides\\n$")).match(log).hasMatch(),
                 qPrintable(log));

        // Standard error is a pipe here: a few plain progress lines, never rewritten.
        const QStringList progress = progressLines(run.output);
        // The least is one stage and the closing word. The ceiling of eleven catches a program
        // that prints a line for every percent.
        QVERIFY2(progress.size() >= 2 && progress.size() <= 11, qPrintable(run.output));
        QCOMPARE(progress.last(), QStringLiteral("Xong"));
        QVERIFY(progress.contains(QStringLiteral("Đang ghép nhạc…")));
        QVERIFY(!run.output.contains(QLatin1Char('\r')));

        const QJsonObject info = probe(out);
        const QJsonArray streams = info["streams"].toArray();
        QCOMPARE(streams.size(), 2);
        QJsonObject video, audio;
        // The conditional picks the variable to assign to. With two streams of the same kind one
        // object would stay empty, and the codec checks below would fail.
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
        // N photos have N holds and N - 1 transitions between them, each adding its full length.
        // The sum is rounded to whole frames at 30 per second: 10.02 s would be 300.6 and so 301
        // frames.
        const double total = 12 * preset.slideDuration + 11 * preset.transitionDuration;
        const int expectedFrames = std::max(1, static_cast<int>(std::lround(total * 30)));
        // ffprobe writes this count as a JSON string. Calling toInt() directly on the value would
        // give 0, hence the step through toString().
        QCOMPARE(video["nb_read_packets"].toString().toInt(), expectedFrames);
        const double audioSeconds = audio["duration"].toString().toDouble();
        // The sound has to last as long as the frames, not as long as the 10 s of music. The
        // allowance is one video frame (0.033 s) plus one AAC frame of 1024 samples at 48 kHz
        // (0.021 s), together about 0.055 s.
        QVERIFY2(std::abs(audioSeconds - expectedFrames / 30.0) <= 1.0 / 30 + 1024.0 / 48000,
                 qPrintable(QString::number(audioSeconds)));

        // Autosave is off in an unattended run, and the work files are gone.
        QVERIFY2(QDir(path("data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty() ||
                     !QFile::exists(path("data/Velmora/autosave.velmora")),
                 "an autosave was written");
        // The Hidden flag matters here and in the next check: without it, names beginning with a
        // dot would not be listed and a leftover would go unnoticed.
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
        // One photo has no transition, so the length is a single hold. The smaller count also
        // shows that the twelve-photo video is no longer there.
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
        // One text file plays two parts: it is the unreadable music and the unreadable project.
        QFile bad(path("bad.mp3"));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("this is not music\n");
        bad.close();

        // The scenario names the output, as in "badmusic.mp4", so no row finds a video or report
        // of another.
        QString out = path(scenario + ".mp4");
        QStringList arguments;
        if (scenario == "badproject") arguments = {"--project", path("bad.mp3")};
        if (scenario == "empty") arguments = {"--folder", path("empty")};
        if (scenario == "badmusic") arguments = {"--folder", onePhoto, "--music", path("bad.mp3")};
        // Here the output path itself is a folder with a file in it. The report can still be
        // written, as "folder.mp4.log" beside it.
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
        // Existence proves nothing when the output is a folder, so the file inside must be
        // unchanged; in the other rows no video may be left.
        if (scenario == "folder") {
            QCOMPARE(readText(out + "/keep.txt"), QStringLiteral("keep"));
        } else {
            QVERIFY(!QFile::exists(out));
        }
    }

    // The unattended export never looks for a new version, even with automatic checks on
    // and a readable feed named in the settings: a check would record its time there.
    void neverChecksForUpdates() {
        const QString onePhoto = path("update-single");
        QDir().mkpath(onePhoto);
        QFile::copy(QString::fromStdString(velmora::test::testPhotos().paths[0].string()),
                    onePhoto + "/a.jpg");
        QFile feed(path("version.json"));
        QVERIFY(feed.open(QIODevice::WriteOnly));
        // A version as high as 99.0 makes the feed worth acting on, should the program read it.
        const QJsonObject release{{"version", "99.0"},
                                  {"date", ""},
                                  {"minimumSystem", "1"},
                                  {"notes", QJsonArray()},
                                  {"updateURL", "https://updates.example.com/Velmora.zip"},
                                  {"size", 1},
                                  {"sha256", QString(64, QLatin1Char('0'))},
                                  {"signature", "AAAA"},
                                  {"downloadURL", "https://updates.example.com/velmora"}};
        feed.write(QJsonDocument(release).toJson());
        feed.close();
        // Lies under the folder that velmora() hands to the program as HOME.
        const QString config = path("home/.config/Velmora/Velmora.conf");
        QDir().mkpath(QFileInfo(config).path());
        QFile::remove(config);
        {
            // The inner scope matters: QSettings writes its pending values when destroyed, so the
            // file is complete before the program starts.
            QSettings settings(config, QSettings::IniFormat);
            settings.setValue(QStringLiteral("UpdateFeed"),
                              QUrl::fromLocalFile(path("version.json")).toString());
            settings.setValue(QStringLiteral("updateAutoCheck"), true);
        }
        const QString out = path("no-update.mp4");
        const Run run = velmora({"--folder", onePhoto, "--auto-export", out});
        QVERIFY2(run.exitCode == 0, qPrintable(run.output + readText(out + ".log")));
        QSettings after(config, QSettings::IniFormat);
        // Shows that the settings file was found and read; otherwise an empty or missing file
        // would pass the next check as well.
        QVERIFY(after.contains(QStringLiteral("UpdateFeed")));
        QVERIFY(!after.contains(QStringLiteral("updateLastCheck")));
    }

    // A path that is not there ends the run at once, and the report names it; started
    // anyway, a missing folder would wait a minute for photos that never come.
    void missingPathsFailAtOnce_data() {
        // In both columns "@" stands for the temporary root, filled in by the test: "@/gone.mp3"
        // becomes that folder's path followed by "/gone.mp3".
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << QStringList{"--folder", "@/no-such-folder"}
                                << "Không tìm thấy thư mục ảnh: @/no-such-folder";
        QTest::newRow("music") << QStringList{"--folder", "@/photos", "--music", "@/gone.mp3"}
                               << "Không đọc được file nhạc: @/gone.mp3 (không tìm thấy file)";
        QTest::newRow("project") << QStringList{"--project", "@/gone.velmora"}
                                 << "Không tìm thấy file project: @/gone.velmora";
    }
    void missingPathsFailAtOnce() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        // The photo folder has to exist, though it may be empty, so that the music row fails over
        // its music and not over the folder.
        QDir().mkpath(path("photos"));
        for (QString& argument : arguments)
            argument.replace(QLatin1Char('@'), m_root.path());
        reason.replace(QLatin1Char('@'), m_root.path());
        const QString out = path("missing.mp4");
        // The rows share one output name, so an old report could otherwise be taken for this
        // run's.
        QFile::remove(out + ".log");

        const Run run = velmora(arguments + QStringList{"--auto-export", out});
        QCOMPARE(run.exitCode, 1);
        // Compared in full, figures included: "0.0s 0 slides" says that the run was refused before
        // any photo was counted.
        QCOMPARE(readText(out + ".log"),
                 QStringLiteral("FAIL ") + reason + QStringLiteral(" 0.0s 0 slides\n"));
        QVERIFY2(run.milliseconds < 1000, qPrintable(QString::number(run.milliseconds)));
        QVERIFY(!QFile::exists(out));
    }

    // Each kind of file a person may hand the program that it cannot use: the
    // report names it with the fixed prefix, the path and a Vietnamese reason,
    // and nothing of the libraries' own words; those went to standard error.
    void unusableFilesAreNamedInVietnamese_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<bool>("existingOutput");
        // These rows use their name as the scenario. The rows below need separate names, because
        // two of them share a scenario and differ in whether a video already exists.
        for (const char* s : {"missing music", "music without permission", "music is a folder", "empty music",
                              "text named .mp3", "HLS playlist", "playlist named .mp3", "video without audio",
                              "photo with a broken table", "truncated photo", "full disk"})
            QTest::newRow(s) << QString::fromLatin1(s) << false;
        QTest::newRow("0.05 s of music") << QStringLiteral("0.05 s of music") << false;
        QTest::newRow("0.05 s of music, old video kept") << QStringLiteral("0.05 s of music") << true;
        QTest::newRow("0.1 s of music") << QStringLiteral("0.1 s of music") << false;
        QTest::newRow("0.1 s of music, old video kept") << QStringLiteral("0.1 s of music") << true;
    }

    void unusableFilesAreNamedInVietnamese() {
        QFETCH(QString, scenario);
        QFETCH(bool, existingOutput);
        namespace fs = std::filesystem;
        const QString work = path(QStringLiteral("unusable"));
        // Removing a file needs rights on its folder and not on the file, so the unreadable music
        // of an earlier row does not stop this.
        QDir(work).removeRecursively();
        QDir().mkpath(work + "/photos");
        const auto photos = velmora::test::testPhotos().paths;
        const fs::path folder = (work + "/photos").toStdString();
        const auto file = [&](const char* name) { return work + "/" + name; };
        const auto write = [](const QString& at, const std::string& bytes) {
            velmora::test::writeFile(at.toStdString(), bytes);
        };
        QString music;
        QString shown; // the file the message names
        QString reason;
        QStringList wrapper;
        // The photo rows put one damaged picture in the folder, as a.jpg or a.png, and remember
        // its path for the expected message. Every other row gets one good photo, so that the
        // fault under test is the only one.
        if (scenario.contains(QStringLiteral("photo"))) {
            shown = QString::fromStdString((folder / (scenario.contains("table") ? "a.jpg" : "a.png")).string());
            if (scenario.contains("table"))
                velmora::test::writeBrokenTableJpeg(photos[0], shown.toStdString());
            else
                velmora::test::writeTruncatedCopy(photos[4], shown.toStdString());
            reason = QStringLiteral("file bị hỏng hoặc không đầy đủ");
        } else {
            fs::copy_file(photos[0], folder / "a.jpg");
        }
        if (scenario == "missing music") {
            music = file("gone.mp3");
            reason = QStringLiteral("không tìm thấy file");
        }
        // A folder with a music file's name: the extension looks right, so the kind of entry has
        // to be examined.
        if (scenario == "music is a folder") {
            music = file("album.mp3");
            QDir().mkpath(music);
            reason = QStringLiteral("đây là thư mục, không phải file");
        }
        if (scenario == "empty music") {
            music = file("empty.mp3");
            write(music, "");
            reason = QStringLiteral("file rỗng");
        }
        if (scenario == "text named .mp3") {
            music = file("notes.mp3");
            write(music, "not music\n");
            reason = QStringLiteral("không phải file âm thanh");
        }
        // The same playlist is tried under its own extension and as .mp3, and both must give the
        // same reason: the content decides, not the name.
        if (scenario == "HLS playlist" || scenario == "playlist named .mp3") {
            music = file(scenario == "HLS playlist" ? "list.m3u8" : "song.mp3");
            write(music, velmora::test::hlsPlaylist());
            reason = QStringLiteral("định dạng không được hỗ trợ");
        }
        if (scenario == "music without permission") {
            music = file("private.wav");
            fs::copy_file(velmora::test::testMusic(2.0), music.toStdString());
            fs::permissions(music.toStdString(), fs::perms::none);
            reason = QStringLiteral("không có quyền đọc file");
            if (geteuid() == 0) {
                // Root reads anything: the program runs as nobody, in folders nobody may use.
                wrapper = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
                // QTemporaryDir makes its folder for the owner alone, so user 65534 could not even
                // reach the photos. The work folder must also be writable, since the report goes
                // there.
                for (const QString& d : {m_root.path(), path("home"), path("data"), path("tmp"), work})
                    QFile::setPermissions(d, QFileDevice::Permissions(0x7777));
            }
        }
        // The generated clip holds a test picture and no sound: a readable media file without an
        // audio stream. Its reason stays empty because the message for this case is worded
        // differently.
        if (scenario == "video without audio") {
            music = file("clip.mp4");
            QProcess ffmpeg;
            ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-f", "lavfi", "-i", "testsrc=size=64x48:rate=10",
                                                    "-t", "0.5", music});
            QVERIFY(ffmpeg.waitForFinished(60'000) && ffmpeg.exitCode() == 0);
        }
        // Both lengths are real, readable music that is too short to use, and they expect the
        // message for a file without an audio track.
        if (scenario.endsWith(QStringLiteral("s of music")))
            music = QString::fromStdString(
                velmora::test::testMusic(scenario.startsWith(QStringLiteral("0.05")) ? 0.05 : 0.1).string());
        // Mounts a 64 KB file system over TMPDIR in a private mount namespace, so the work file
        // runs out of room while the report can still be written elsewhere. velmora() appends the
        // program and its arguments after the script, where sh sees them as $0 and $@. If the
        // mount fails, && keeps the program from starting and no report appears.
        if (scenario == "full disk")
            wrapper = {"unshare", "-rm", "sh", "-c",
                       "mount -t tmpfs -o size=64k velmora-full \"$TMPDIR\" && exec \"$0\" \"$@\""};

        const QString out = file("show.mp4");
        const QByteArray old("the previous video, kept byte for byte");
        if (existingOutput) write(out, old.toStdString());
        QStringList arguments{"--folder", work + "/photos"};
        if (!music.isEmpty()) arguments << "--music" << music;
        arguments << "--auto-export" << out;
        const Run run = velmora(arguments, wrapper);
        // Making namespaces and mounts may be forbidden on a machine. A missing report is taken as
        // that case, and the row is skipped with the wrapper's output as the reason.
        if (scenario == "full disk" && !QFile::exists(out + ".log"))
            QSKIP(qPrintable("no small file system can be made here: " + run.output));
        QCOMPARE(run.exitCode, 1);

        QString message;
        // Builds the expected text from the parts set above: empty music gives the fixed prefix,
        // the path of empty.mp3 and "(file rỗng)". A photo fault uses the export prefix, and the
        // two rows without a reason end with the path.
        if (!reason.isEmpty() && !music.isEmpty())
            message = QStringLiteral("Không đọc được file nhạc: ") + music + " (" + reason + ")";
        if (scenario == "video without audio" || scenario.endsWith(QStringLiteral("s of music")))
            message = QStringLiteral("Không đọc được file nhạc: File nhạc không có audio track: ") + music;
        if (!shown.isEmpty())
            message = QStringLiteral("Lỗi xuất video: Không đọc được ảnh: ") + shown + " (" + reason + ")";
        const QString log = readText(out + ".log");
        if (scenario == "full disk") {
            // The work file carries a generated 36-character name, so this row needs a pattern
            // instead of an exact text. The folder is escaped because a path may hold characters
            // with a meaning in a pattern.
            const QString pattern =
                QStringLiteral("^FAIL Lỗi xuất video: Lỗi ghi video: ") + QRegularExpression::escape(path("tmp")) +
                QStringLiteral("/velmora-[0-9A-F-]{36}\\.mp4 \\(ổ đĩa đã đầy\\) \\d+\\.\\ds 1 slides\\n$");
            QVERIFY2(QRegularExpression(pattern).match(log).hasMatch(), qPrintable(log));
        } else {
            // A path the launch check refuses stops the start before the photos are listed.
            const auto figures = QRegularExpression(QStringLiteral("^FAIL (.*) (\\d+\\.\\d)s [01] slides\\n$")).match(log);
            QVERIFY2(figures.hasMatch(), qPrintable(log));
            // The greedy first group runs up to the last figures, so spaces or digits in a path
            // stay part of the message. From "FAIL X 0.3s 1 slides" the groups are "X" and "0.3".
            QCOMPARE(figures.captured(1), message);
            // Refused before any frame is drawn.
            if (scenario.endsWith(QStringLiteral("s of music")))
                QVERIFY2(figures.captured(2).toDouble() < 1.0, qPrintable(log));
        }
        // FFmpeg's own messages start like "[mp3 @ 0x...]", so either mark would mean that library
        // text had slipped into the report.
        QVERIFY2(!log.contains(QStringLiteral("0x")) && !log.contains(QLatin1Char('[')), qPrintable(log));
        // The details went to standard error.
        if (scenario.contains(QStringLiteral("playlist")))
            QVERIFY2(run.output.contains(QStringLiteral("whitelist")), qPrintable(run.output));
        // A failed export must leave an earlier video as it was, to the byte. Where there was
        // none, no partial file may appear.
        if (existingOutput) {
            QFile kept(out);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);
        } else {
            QVERIFY(!QFile::exists(out));
        }
        // Takes back the wide permissions the root case gave; the owner keeps full use of the
        // folder for the next row.
        QFile::setPermissions(m_root.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // On a terminal the one progress line is rewritten in place, its percentage
    // rising, with a time left.
    void progressOnATerminal() {
        const QString folder = path("terminal");
        QDir().mkpath(folder);
        QFile::copy(QString::fromStdString(velmora::test::testPhotos().paths[0].string()), folder + "/a.jpg");
        const QString out = path("terminal.mp4");
        // script gives the program a pseudo-terminal and copies what it shows to its standard output.
        const QString command = QStringLiteral("'%1' --folder '%2' --auto-export '%3' 2>&1")
                                    .arg(QStringLiteral(VELMORA_BINARY), folder, out);
        QProcess script;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), path("tmp"));
        env.remove(QStringLiteral("DISPLAY"));
        script.setProcessEnvironment(env);
        // -e passes on the exit code of the command, without which the check below would say
        // nothing about velmora. -q leaves out script's own messages, and /dev/null takes the
        // recording.
        script.start(QStringLiteral("script"), {"-q", "-e", "-c", command, "/dev/null"});
        QVERIFY(script.waitForFinished(540'000));
        QCOMPARE(script.exitCode(), 0);
        const QString shown = QString::fromUtf8(script.readAllStandardOutput());

        int last = -1;
        int rewrites = 0;
        bool timeLeft = false;
        // Each carriage return begins a new version of the line, so every piece is one state of
        // the display. The erase code and newlines are removed first, so the pattern can be
        // anchored at the start.
        for (QString part : shown.split(QLatin1Char('\r'))) {
            part.remove(QStringLiteral("\033[K")).remove(QLatin1Char('\n'));
            const auto match = QRegularExpression(QStringLiteral("^Đang dựng video… (\\d+)%")).match(part);
            if (!match.hasMatch()) continue;
            ++rewrites;
            // Equal values pass, since a line may be redrawn within the same percent: 40, 40, 41
            // is fine, while 41, 40 fails.
            QVERIFY2(match.captured(1).toInt() >= last, qPrintable(shown));
            last = match.captured(1).toInt();
            // One line with a time left is enough; the estimate need not be present in every
            // redraw.
            timeLeft = timeLeft || part.contains(QStringLiteral(" · còn lại "));
        }
        QVERIFY2(rewrites >= 2 && last == 100 && timeLeft, qPrintable(shown));
        QVERIFY2(shown.contains(QStringLiteral("\rXong")), qPrintable(shown));
    }
};

} // namespace

// Supplies an application object without a GUI, so the tests themselves need no display either.
QTEST_GUILESS_MAIN(UnattendedExportTest)
#include "UnattendedExportTest.moc"
