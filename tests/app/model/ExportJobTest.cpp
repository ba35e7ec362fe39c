// SPDX-License-Identifier: GPL-3.0-or-later
// The export job on its own, with real but tiny exports: what comes back to the
// main thread, and how fast a cancelled or destroyed job lets go of its export.
#include <chrono>
#include <memory>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include "app/model/ExportJob.h"
#include "engine/ProjectBuilder.h"
#include "engine/SlideshowRenderer.h"
#include "engine/image/ImageLoader.h"
#include "engine/model/Preset.h"
#include "engine/util/FileUrl.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using Outcome = ExportJob::Outcome;
using Phase = slideengine::RenderProgress::Phase;

Q_DECLARE_METATYPE(Phase)

namespace {

// One generated photo held for `seconds` at 160 x 90 and 2 frames a second, so
// that the drawing is quick and, with music, the audio step is the long part.
slideengine::Project tinyProject(double seconds, bool music) {
    using namespace slideengine;
    const auto info = ImageLoader::info(velmora::test::testPhotos().urls.at(0));
    RenderSettings settings;
    settings.width = 160;
    settings.height = 90;
    settings.fps = 2;
    std::optional<MusicTrack> track;
    if (music) {
        track = MusicTrack{};
        track->url = velmora::test::testMusicUrl(5.0); // looped over the whole video
    }
    return ProjectBuilder::build({*info}, *Preset::named("classic"), settings, seconds, 0.5, track, 1,
                                 "job test");
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeOldVideo(const QString& path) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("old video");
}

// What one export sent back to the main thread.
struct Reports {
    QList<Phase> phases;
    bool allOnMainThread = true;
    int ends = 0;
    std::optional<Outcome> outcome;
    QString error;
    bool rendererGoneAtEnd = false;

    ExportJob::Progress progress() {
        return [this](const slideengine::RenderProgress& report) {
            allOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
            if (phases.isEmpty() || phases.last() != report.phase) phases << report.phase;
        };
    }
    ExportJob::Finished finished(const ExportJob& job) {
        return [this, &job](Outcome o, const QString& e) {
            allOnMainThread &= QThread::currentThread() == QCoreApplication::instance()->thread();
            ++ends;
            outcome = o;
            error = e;
            rendererGoneAtEnd = job.renderer() == nullptr && !job.isRunning();
        };
    }
};

} // namespace

class ExportJobTest : public QObject {
    Q_OBJECT

    // The exports' work files go here, where a test can see what is left behind.
    QTemporaryDir m_temp;

    QStringList workFilesLeft() const {
        return QDir(m_temp.path()).entryList({"velmora-*"}, QDir::Files | QDir::Hidden);
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_temp.isValid());
        qputenv("TMPDIR", m_temp.path().toUtf8()); // before any export thread exists
    }

    void endsWithItsOutcome_data() {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QList<Phase>>("phases");
        QTest::newRow("written with music")
            << "music" << Outcome::written << "" << QList<Phase>{Phase::video, Phase::audio, Phase::done};
        QTest::newRow("a photo that is gone")
            << "missing" << Outcome::failed << "Không đọc được ảnh: /photos/gone.jpg (không tìm thấy file)" << QList<Phase>{};
        QTest::newRow("cancelled before it began")
            << "cancelled" << Outcome::cancelled << "" << QList<Phase>{};
    }
    void endsWithItsOutcome() {
        QFETCH(QString, scenario);
        QFETCH(Outcome, outcome);
        QFETCH(QString, error);
        QFETCH(QList<Phase>, phases);
        QTemporaryDir dir;
        const QString out = dir.filePath("show.mp4");
        auto project = tinyProject(1.0, scenario == "music");
        if (scenario == "missing")
            project.slides[0].imageURL = slideengine::fileUrlFromPath("/photos/gone.jpg");

        ExportJob job;
        Reports reports;
        QVERIFY(job.start(project, out.toStdString(), reports.progress(), reports.finished(job)));
        QVERIFY(job.isRunning() && job.renderer() != nullptr);
        // One export at a time: a second one is refused and never reports.
        Reports refused;
        QVERIFY(!job.start(project, dir.filePath("other.mp4").toStdString(), refused.progress(),
                           refused.finished(job)));
        if (scenario == "cancelled") job.cancel();
        QTRY_VERIFY_WITH_TIMEOUT(reports.ends > 0, 120'000);

        QCOMPARE(reports.outcome, std::optional(outcome));
        QCOMPARE(reports.error, error);
        QCOMPARE(reports.phases, phases);
        QVERIFY(reports.allOnMainThread);
        QVERIFY(reports.rendererGoneAtEnd);
        QCOMPARE(QFile::exists(out), outcome == Outcome::written);
        QCOMPARE(workFilesLeft(), QStringList{});
        QTest::qWait(50); // nothing more arrives
        QCOMPARE(reports.ends, 1);
        QCOMPARE(refused.ends, 0);
        QVERIFY(refused.phases.isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("other.mp4")));
    }

    // A cancelled job, or one destroyed with the model, lets go within 100 ms in the
    // video phase and in the audio step alike, not after the rest of the export; the
    // existing file stays as it was.
    void letsGoAtOnceWhenCancelledOrDestroyed_data() {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<bool>("destroy");
        QTest::newRow("cancelled while drawing") << Phase::video << false;
        QTest::newRow("destroyed while drawing") << Phase::video << true;
        QTest::newRow("cancelled while adding the music") << Phase::audio << false;
        QTest::newRow("destroyed while adding the music") << Phase::audio << true;
    }
    void letsGoAtOnceWhenCancelledOrDestroyed() {
        QFETCH(Phase, phase);
        QFETCH(bool, destroy);
        QTemporaryDir dir;
        const QString out = dir.filePath("keep.mp4");
        writeOldVideo(out);
        auto job = std::make_unique<ExportJob>();
        Reports reports;
        QVERIFY(job->start(tinyProject(120.0, true), out.toStdString(), reports.progress(),
                           reports.finished(*job)));
        QTRY_VERIFY_WITH_TIMEOUT(reports.phases.contains(phase), 120'000);

        QElapsedTimer timer;
        timer.start();
        if (destroy) {
            job.reset();
        } else {
            job->cancel();
            QVERIFY(QTest::qWaitFor([&] { return reports.ends > 0; }, 120'000));
            QCOMPARE(reports.outcome, std::optional(Outcome::cancelled));
        }
        const qint64 lettingGo = timer.elapsed();
        qInfo("let go after %lld ms", static_cast<long long>(lettingGo));
        QVERIFY2(lettingGo < 100, qPrintable(QString::number(lettingGo)));
        QCOMPARE(contents(out), QByteArray("old video"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{"keep.mp4"});
        QCOMPARE(workFilesLeft(), QStringList{});
        if (destroy) {
            QTest::qWait(50);
            QCOMPARE(reports.ends, 0); // nothing reaches a job that is gone
        }
    }
};

QTEST_GUILESS_MAIN(ExportJobTest)
#include "ExportJobTest.moc"
