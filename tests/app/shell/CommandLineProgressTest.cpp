// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's progress, fed the export's notifications as the model
// publishes them: one line rewritten in place on a terminal, a few plain lines
// elsewhere.
#include "app/shell/CommandLineProgress.h"

#include <cstdio>
#include <memory>

#include <QRegularExpression>
#include <QTest>

#include "tests/app/support/ModelFixture.h"

using slideengine::RenderProgress;
using velmora::CommandLineProgress;
using velmora::test::ModelFixture;

namespace {

// Drives a model through a made-up export and reads back what CommandLineProgress writes for it.
// Capture supplies an in-memory FILE*, the progress object is built on the model and that file,
// and runExport() then sets the model's export properties, so the progress object has to exist
// before it is called. The tests split the captured text into lines and examine those. The phase
// texts here are both fed in and looked for, but lineText_data() spells the video text out again.
const QString kVideo = QStringLiteral("Đang dựng video…");
const QString kMusic = QStringLiteral("Đang ghép nhạc…");
const QString kDone = QStringLiteral("Xong");

// Everything written to a FILE*, read back when done.
class Capture {
  public:
    // The stream keeps the addresses of m_data and m_size and writes to them later, so a Capture
    // must stay where it was built and not be copied.
    Capture() : m_file(open_memstream(&m_data, &m_size)) {}
    ~Capture() {
        // Closing still updates the buffer pointer, so the buffer is freed only afterwards; it
        // belongs to the caller, not to the stream.
        std::fclose(m_file);
        std::free(m_data);
    }
    std::FILE* file() const { return m_file; }
    QString text() {
        // m_data and m_size are only brought up to date by a flush or a close.
        std::fflush(m_file);
        return QString::fromUtf8(m_data, static_cast<qsizetype>(m_size));
    }

  private:
    // Both must stay above m_file: members are initialised in order of declaration, and these
    // initialisers would otherwise overwrite what open_memstream() had stored.
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::FILE* m_file;
};

// An export as the model publishes it: the start, frames video reports at 30
// frames per second, the music phase, done (or nothing more after a failure).
void runExport(velmora::AppModel& model, int frames, bool music, bool fails = false) {
    model.setIsExporting(true);
    // Clears the figures of an earlier run before the phase is set; the terminal test expects the
    // first line to be the bare phase text.
    model.setExportProgress(std::nullopt);
    model.setExportPhase(kVideo);
    for (int i = 1; i <= frames; ++i) {
        // Elapsed time is frame / 30, so the rate stays at 30: frame 150 of 300 comes at 5.0 s and
        // 50%.
        model.setExportProgress(RenderProgress{RenderProgress::Phase::video, i, frames, i / 30.0});
        model.setExportPhase(kVideo);
        // With 300 frames the last report is number 150, and neither the music nor the done phase
        // follows.
        if (fails && i == frames / 2) break;
    }
    if (!fails) {
        if (music) model.setExportPhase(kMusic);
        model.setExportPhase(kDone);
    }
    model.setIsExporting(false);
}

// Gives -1 for a line without a percentage, which is below any real one.
int percentIn(const QString& line) {
    const auto match = QRegularExpression(QStringLiteral(" (\\d+)%")).match(line);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class CommandLineProgressTest : public QObject {
    Q_OBJECT

  private slots:
    void lineText_data() {
        QTest::addColumn<QString>("phase");
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<QString>("expected");
        // 42 frames in 2 s make 21 per second; the 58 left need 2.76 s, shown as 0:03.
        QTest::newRow("video with figures")
            << kVideo << qint64(42) << qint64(100) << 2.0
            << QStringLiteral("Đang dựng video… 42% · 21 khung hình/giây · còn lại 0:03");
        // 99.9% is cut to 99, while the 0.01 s left is rounded up to 0:01.
        QTest::newRow("percent is never rounded up to done")
            << kVideo << qint64(999) << qint64(1000) << 10.0
            << QStringLiteral("Đang dựng video… 99% · 100 khung hình/giây · còn lại 0:01");
        // 119970 frames left at 30 per second are 3999 s, or 1:06:39.
        QTest::newRow("hours in the time left")
            << kVideo << qint64(30) << qint64(120000) << 1.0
            << QStringLiteral("Đang dựng video… 0% · 30 khung hình/giây · còn lại 1:06:39");
        // With zero elapsed time there is no rate to divide by, so only the percentage appears.
        QTest::newRow("no time yet, no figures") << kVideo << qint64(1) << qint64(90) << 0.0
                                                 << QStringLiteral("Đang dựng video… 1%");
    }

    void lineText() {
        QFETCH(QString, phase);
        QFETCH(qint64, frame);
        QFETCH(qint64, total);
        QFETCH(double, elapsed);
        QFETCH(QString, expected);
        QCOMPARE(CommandLineProgress::line(phase, RenderProgress{RenderProgress::Phase::video, frame, total, elapsed}),
                 expected);
        QCOMPARE(CommandLineProgress::line(kMusic, std::nullopt), kMusic);
    }

    // On a terminal: every report rewrites the one line, percentages rise with
    // a time left, and the line is ended once, when the export ends.
    void terminalRewritesOneLine_data() {
        QTest::addColumn<bool>("music");
        QTest::addColumn<bool>("fails");
        QTest::newRow("with music") << true << false;
        QTest::newRow("without music") << false << false;
        QTest::newRow("failing half way") << true << true;
    }

    void terminalRewritesOneLine() {
        QFETCH(bool, music);
        QFETCH(bool, fails);
        ModelFixture f;
        Capture out;
        // Built last and so destroyed first, while the model and the file it was given still
        // exist.
        const CommandLineProgress progress(f.model(), out.file(), true);
        runExport(f.model(), 300, music, fails);

        const QString text = out.text();
        QCOMPARE(text.count(QLatin1Char('\n')), 1);
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        // Drops the final newline, then cuts at each carriage return; the empty piece before a
        // leading one is skipped.
        QStringList shown = text.chopped(1).split(QLatin1Char('\r'), Qt::SkipEmptyParts);
        for (QString& s : shown) {
            // These three characters erase the rest of the terminal line, so a short text leaves
            // no tail of a longer one before it.
            QVERIFY2(s.endsWith(QStringLiteral("\033[K")), qPrintable(s));
            s.chop(3);
        }
        QCOMPARE(shown.first(), kVideo);
        int last = -1;
        int videoLines = 0;
        for (const QString& s : shown) {
            // The added space selects lines with figures and passes over the bare phase text.
            if (!s.startsWith(kVideo + QLatin1Char(' '))) continue;
            ++videoLines;
            QVERIFY2(percentIn(s) >= last, qPrintable(s));
            last = percentIn(s);
            QVERIFY2(s.contains(QStringLiteral(" khung hình/giây · còn lại ")), qPrintable(s));
        }
        // One line per frame, although runExport() sets both the progress and the phase for each.
        QCOMPARE(videoLines, fails ? 150 : 300);
        QCOMPARE(last, fails ? 50 : 100);
        QStringList expectedEnd = fails ? QStringList{} : QStringList{kDone};
        if (music && !fails) expectedEnd.prepend(kMusic);
        // After a failure both sides are empty lists; the end is then pinned by the 50% above.
        QCOMPARE(shown.mid(shown.size() - expectedEnd.size()), expectedEnd);
    }

    // Elsewhere: a line per tenth of the video, the music, done; at most eleven.
    void logGetsAFewPlainLines_data() {
        QTest::addColumn<int>("frames");
        QTest::addColumn<bool>("music");
        QTest::addColumn<QStringList>("expected");
        QStringList tenths;
        // Stops at 90 because the full video gets no line of its own. Nine tenths, the music and
        // done make the eleven lines.
        for (int p = 10; p <= 90; p += 10) tenths << QString::number(p);
        QTest::newRow("long, with music") << 3000 << true << (tenths + QStringList{kMusic, kDone});
        QTest::newRow("long, without music") << 3000 << false << (tenths + QStringList{kDone});
        QTest::newRow("three frames jump by thirds")
            << 3 << true << QStringList{QStringLiteral("33"), QStringLiteral("66"), kMusic, kDone};
        QTest::newRow("one frame shows only the end") << 1 << false << QStringList{kDone};
    }

    void logGetsAFewPlainLines() {
        QFETCH(int, frames);
        QFETCH(bool, music);
        QFETCH(QStringList, expected);
        ModelFixture f;
        Capture out;
        const CommandLineProgress progress(f.model(), out.file(), false);
        // Twice: the second export starts its tenths afresh.
        for (int run = 0; run < 2; ++run) runExport(f.model(), frames, music);

        const QString text = out.text();
        QVERIFY(!text.contains(QLatin1Char('\r')));
        QVERIFY(!text.contains(QLatin1Char('\033')));
        QStringList lines = text.split(QLatin1Char('\n'));
        // The text ends with a newline, so the split leaves an empty last piece, which is checked
        // and removed here.
        QCOMPARE(lines.takeLast(), QString());
        QStringList seen;
        for (const QString& line : lines) {
            if (line.startsWith(kVideo)) {
                QVERIFY2(line.contains(QStringLiteral(" · còn lại ")), qPrintable(line));
                seen << QString::number(percentIn(line));
            } else {
                seen << line;
            }
        }
        QCOMPARE(seen, expected + expected);
        // The output holds two exports, hence the halving.
        QVERIFY(lines.size() / 2 <= 11);
    }
};

QTEST_GUILESS_MAIN(CommandLineProgressTest)
#include "CommandLineProgressTest.moc"
