// SPDX-License-Identifier: GPL-3.0-or-later
// The music analysis on its own, with a fake analyzer that answers per file and
// holds a step until released: what reaches the handlers, in what order, and when
// a run stops asking the analyzer.
#include <memory>

#include <QTest>

#include "engine/FailureText.h"

#include "app/model/MusicAnalysis.h"
#include "engine/SlideEngineError.h"
#include "tests/app/support/FakeMusicAnalyzer.h"
#include "tests/app/support/MediaFiles.h"

using namespace velmora;
using velmora::test::FakeMusicAnalyzer;
using Step = FakeMusicAnalyzer::Step;
using slideengine::Waveform;

// Lets a test table store a Step in a column and QFETCH read it back. The macro must stand at
// global scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(FakeMusicAnalyzer::Step)

namespace {

// The two names end differently, so the calls for one song can be picked out of the shared log by
// their ending.
const std::string kSongA = "file:///music/a.mp3";
const std::string kSongB = "file:///music/b.wav";

// Three peaks and a rate of 48000 are what the expected lines show: a run with answers(12) gives
// "length 12", "peaks 3" and "detail 48000".
FakeMusicAnalyzer::Answers answers(double seconds) {
    return {seconds, std::vector<float>{1.0f, 0.5f, 0.25f}, Waveform::Detail{{{1.0f}}, {-0.5}, 48000, 24}};
}

// What the handlers of one run saw, as short lines.
struct Received {
    QStringList lines;
    // Read afresh whenever the run asks, so a test can withdraw its interest in the middle of a
    // run by changing this one flag.
    bool wanted = true;

    // The handlers keep a pointer to this object, so it must stay at the same address and outlive
    // any run that may still call them. The name prefix tells runs apart.
    MusicAnalysis::Handlers handlers(const QString& name) {
        MusicAnalysis::Handlers h;
        h.stillWanted = [this] { return wanted; };
        h.length = [this, name](double s) { lines << name + QStringLiteral(" length %1").arg(s); };
        h.failed = [this, name](const std::string& e) {
            lines << name + QStringLiteral(" failed ") + QString::fromStdString(e);
        };
        h.peaks = [this, name](std::vector<float> p) {
            // A failed overview arrives as an empty vector and is logged as "peaks 0".
            lines << name + QStringLiteral(" peaks %1").arg(p.size());
        };
        h.detail = [this, name](std::optional<Waveform::Detail> d) {
            // A missing detail gets its own line, so it cannot be confused with the line for a
            // failure.
            lines << name +
                         (d ? QStringLiteral(" detail %1").arg(d->sampleRate) : QStringLiteral(" no detail"));
        };
        return h;
    }
};

} // namespace

// Each test starts a MusicAnalysis on a fake analyzer, lets the background work finish and then
// compares two logs: the lines the handlers wrote and the calls the analyzer received.
class MusicAnalysisTest : public QObject {
    Q_OBJECT

  private slots:
    // A failed length or detail ends the run with its text; a failed overview arrives empty.
    void deliversLengthPeaksAndDetailInOrder_data() {
        QTest::addColumn<int>("failing"); // -1 none, else the step
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("all readable") << -1 << QStringList{"A length 12", "A peaks 3", "A detail 48000"};
        // The length is the first step, so its failure is the only line; no peaks or detail
        // follow.
        QTest::newRow("length unreadable")
            << int(Step::duration)
            << QStringList{
                   QStringLiteral("A failed ") +
                   QString::fromStdString(slideengine::SlideEngineError::noAudioTrack(kSongA).what())};
        QTest::newRow("peaks unreadable")
            << int(Step::peaks) << QStringList{"A length 12", "A peaks 0", "A detail 48000"};
        // Length and peaks are already delivered when the detail fails, and they are not taken
        // back. The failure text is built from the plain path, not the URL.
        QTest::newRow("detail unreadable")
            << int(Step::detail)
            << QStringList{"A length 12", "A peaks 3",
                           QStringLiteral("A failed ") +
                               QString::fromStdString(slideengine::failureText(
                                   std::runtime_error("detail failed"), "/music/a.mp3"))};
    }
    void deliversLengthPeaksAndDetailInOrder() {
        QFETCH(int, failing);
        QFETCH(QStringList, expected);
        auto analyzer = std::make_shared<FakeMusicAnalyzer>();
        auto a = answers(12);
        // An answer that is reset makes its step fail. With -1 none of the three lines applies and
        // the whole run succeeds.
        if (failing == int(Step::duration)) a.duration.reset();
        if (failing == int(Step::peaks)) a.peaks.reset();
        if (failing == int(Step::detail)) a.detail.reset();
        analyzer->setAnswers(kSongA, a);
        Received received;
        MusicAnalysis analysis(analyzer);
        analysis.start(kSongA, received.handlers("A"));
        // The results come from background work, so the lines may be compared only after it has
        // finished.
        test::finishBackgroundWork();
        QCOMPARE(received.lines, expected);
    }

    // Once a run is cancelled, replaced, unwanted or gone, no handler of it runs again
    // and it starts no further step; a step already inside the analyzer finishes.
    void stopsAtOnceWhenNoLongerCurrent_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<Step>("heldAt");
        QTest::addColumn<QStringList>("handlersOfA");
        QTest::addColumn<QStringList>("callsOfA");
        const QString a = QString::fromStdString(kSongA);
        QTest::newRow("cancelled while the length is read")
            << "cancel" << Step::duration << QStringList{} << QStringList{"duration " + a};
        // The detail is the one step that notices the cancel while it runs, which the fake logs as
        // a fourth call, "cancelled".
        QTest::newRow("cancelled while the detail is read")
            << "cancel" << Step::detail << QStringList{"A length 12", "A peaks 3"}
            << QStringList{"duration " + a, "peaks " + a, "detail " + a, "cancelled " + a};
        // The peaks step was already inside the analyzer, so its call is logged, but its result is
        // dropped and the detail is never asked for.
        QTest::newRow("another file while the peaks are read")
            << "restart" << Step::peaks << QStringList{"A length 12"}
            << QStringList{"duration " + a, "peaks " + a};
        QTest::newRow("no longer wanted while the peaks are read")
            << "unwanted" << Step::peaks << QStringList{"A length 12"}
            << QStringList{"duration " + a, "peaks " + a};
        // Destroying the analysis has to work like a cancel, although the step it started is still
        // running.
        QTest::newRow("destroyed while the length is read")
            << "destroy" << Step::duration << QStringList{} << QStringList{"duration " + a};
    }
    // Holds song A inside one step, ends its run in the way the row names, and only then lets the
    // step return. Whatever A delivers after that would show up as an extra line.
    void stopsAtOnceWhenNoLongerCurrent() {
        QFETCH(QString, how);
        QFETCH(Step, heldAt);
        QFETCH(QStringList, handlersOfA);
        QFETCH(QStringList, callsOfA);
        auto analyzer = std::make_shared<FakeMusicAnalyzer>();
        analyzer->setAnswers(kSongA, answers(12));
        analyzer->setAnswers(kSongB, answers(30));
        analyzer->hold(kSongA, heldAt);
        Received receivedA;
        Received receivedB;
        auto analysis = std::make_unique<MusicAnalysis>(analyzer);
        analysis->start(kSongA, receivedA.handlers("A"));
        // A step's numeric value is its place in the run, so holding at peaks, value 1, means
        // waiting for two calls: duration and peaks. Only then is the run known to be inside the
        // held step.
        QTRY_COMPARE(analyzer->calls().size(), static_cast<qsizetype>(heldAt) + 1);

        if (how == "cancel") analysis->cancel();
        if (how == "restart") analysis->start(kSongB, receivedB.handlers("B"));
        if (how == "unwanted") receivedA.wanted = false;
        if (how == "destroy") analysis.reset();
        // Must come after the run was ended, otherwise the step would return to a run that is
        // still current.
        analyzer->release(kSongA, heldAt);
        test::finishBackgroundWork();

        QCOMPARE(receivedA.lines, handlersOfA);
        QStringList calls = analyzer->calls();
        // In the restart row the log also holds song B's calls. These are removed, because the
        // order in which the two runs interleave is not fixed.
        calls.removeIf([](const QString& call) { return !call.endsWith(QLatin1String("a.mp3")); });
        QCOMPARE(calls, callsOfA);
        // The replacement run must be complete in itself, untouched by the late return of A's
        // step.
        if (how == "restart")
            QCOMPARE(receivedB.lines, (QStringList{"B length 30", "B peaks 3", "B detail 48000"}));
    }

    // Nothing but a local file reaches the decoder.
    void refusesWhatIsNotALocalFile() {
        auto analyzer = std::make_shared<FakeMusicAnalyzer>();
        Received received;
        MusicAnalysis analysis(analyzer);
        analysis.start("https://example.com/song.mp3", received.handlers("A"));
        test::finishBackgroundWork();
        // The message quotes the URL as it was given, and the empty call log shows that the
        // refusal comes before the first step.
        QCOMPARE(received.lines,
                 QStringList{"A failed https://example.com/song.mp3 (không phải file trên máy này)"});
        QVERIFY(analyzer->calls().isEmpty());
    }
};

// No test here shows anything, so a core application with its event loop will do.
QTEST_GUILESS_MAIN(MusicAnalysisTest)
#include "MusicAnalysisTest.moc"
