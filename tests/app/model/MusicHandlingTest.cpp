// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include <QSignalSpy>
#include <QTest>

#include "engine/FailureText.h"

#include "engine/SlideEngineError.h"
#include "tests/app/support/ImportFixture.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/TestPrinters.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

using namespace velmora;
using velmora::test::FakeMusicAnalyzer;
using velmora::test::ImportFixture;
using Step = FakeMusicAnalyzer::Step;
using slideengine::Waveform;

// Needed for the Step column in the tables below; it must stay at global scope and ahead of its
// first use.
Q_DECLARE_METATYPE(FakeMusicAnalyzer::Step)

namespace {

// The model puts this before the reason for any failed music file, so the tests build the expected
// message from it.
const QString kUnreadable = QStringLiteral("Không đọc được file nhạc: ");
const std::string kSongA = "file:///music/a.mp3";
const std::string kSongB = "file:///music/b.m4a";

// Differs from answersB in every value, from the length to the number of channels, so a result
// stored for the wrong song cannot pass unnoticed.
FakeMusicAnalyzer::Answers answersA() {
    return {11.0, std::vector<float>{1.0f, 0.25f}, Waveform::Detail{{{1.0f, 0.25f}}, {-0.5}, 22050, 16}};
}

// Two channels against the one in answersA, and three peaks against two.
FakeMusicAnalyzer::Answers answersB() {
    return {22.0, std::vector<float>{0.5f, 1.0f, 0.0f},
            Waveform::Detail{{{0.5f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.0f}}, {-3.0, -2.0}, 48000, 24}};
}

// Records which measured values arrive, in order, from the moment it is made.
class Arrivals {
  public:
    // The model also signals when a value is cleared. Each slot therefore looks at the value first
    // and notes a name only if something is there, so a reset or an overview that failed leaves no
    // trace.
    explicit Arrivals(AppModel& model) {
        QObject::connect(&model, &AppModel::musicDurationChanged, &m_context, [this, &model] {
            if (model.musicDuration()) m_names << QStringLiteral("length");
        });
        QObject::connect(&model, &AppModel::waveformChanged, &m_context, [this, &model] {
            if (!model.waveform().empty()) m_names << QStringLiteral("waveform");
        });
        QObject::connect(&model, &AppModel::musicDetailChanged, &m_context, [this, &model] {
            if (model.musicDetail()) m_names << QStringLiteral("detail");
        });
    }
    const QStringList& names() const { return m_names; }

  private:
    // Serves as the context of the connections: when this object is destroyed they go with it, and
    // no signal can reach a list that no longer exists.
    QObject m_context;
    QStringList m_names;
};

// The answers must contain peaks, because they are dereferenced without a check. A failed
// comparison returns from this helper only, so the calling test carries on.
void expectMeasuredAs(AppModel& model, const FakeMusicAnalyzer::Answers& answers) {
    QCOMPARE(model.musicDuration(), answers.duration);
    QCOMPARE(model.waveform(), *answers.peaks);
    QVERIFY(model.musicDetail() == answers.detail);
}

// Expects all three values to be empty, the state right after a new choice and after a removal.
void expectNothingMeasured(AppModel& model) {
    QVERIFY(!model.musicDuration());
    QVERIFY(model.waveform().empty());
    QVERIFY(!model.musicDetail());
}

// The calls the analyzer saw for one URL, with the URL taken off.
QStringList callsFor(const FakeMusicAnalyzer& analyzer, const std::string& url) {
    const QString suffix = QLatin1Char(' ') + QString::fromStdString(url);
    QStringList steps;
    for (const QString& call : analyzer.calls())
        if (call.endsWith(suffix)) steps << call.chopped(suffix.size());
    return steps;
}

} // namespace

// The tests go through AppModel rather than MusicAnalysis: they check what a run leaves in the
// model, its undo history and its status message. Most use the fake analyzer; two read files with
// the real engine.
class MusicHandlingTest : public QObject {
    Q_OBJECT

  private slots:
    void measuresAGeneratedMusicFile() {
        ImportFixture fixture(ImportFixture::Analyzer::engine);
        AppModel& model = fixture.model();
        // Made before the music is set, so that even the first value is noted.
        Arrivals arrivals(model);
        model.setMusic(test::testMusicUrl(3.0));
        // The detail is the last value to arrive, so once it is there the others can be checked
        // without a further wait.
        QTRY_VERIFY_WITH_TIMEOUT(model.musicDetail().has_value(), 30000);

        QCOMPARE(arrivals.names(), (QStringList{"length", "waveform", "detail"}));
        // A tolerance of 1 ms is about 44 samples at 44100 Hz.
        QVERIFY(std::abs(*model.musicDuration() - 3.0) < 0.001);
        const auto& peaks = model.waveform();
        // The overview and each channel of the detail have 1200 values, although the file lasts
        // only three seconds.
        QCOMPARE(peaks.size(), std::size_t{1200});
        QVERIFY(std::all_of(peaks.begin(), peaks.end(), [](float v) { return v >= 0.0f && v <= 1.0f; }));
        // The loudest of the values must reach exactly 1.0, the top of the range checked above.
        QCOMPARE(*std::max_element(peaks.begin(), peaks.end()), 1.0f);
        QCOMPARE(model.musicDetail()->channels.size(), std::size_t{2});
        QCOMPARE(model.musicDetail()->channels[0].size(), std::size_t{1200});
        QCOMPARE(model.musicDetail()->sampleRate, 44100.0);
        QCOMPARE(model.musicDetail()->bitDepth, std::int64_t{16});
        QCOMPARE(model.statusMessage(), std::optional<QString>{});
    }

    // The whole message: the prefix, the file's path ("%1") and why, in Vietnamese;
    // nothing of the decoder's own words.
    void removesAMusicFileThatCannotBeRead_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("text file named x.mp3") << "x.mp3" << QByteArray("not music at all\n")
                                               << "Không đọc được file nhạc: %1 (không phải file âm thanh)";
        QTest::newRow("missing file")
            << "gone.wav" << QByteArray() << "Không đọc được file nhạc: %1 (không tìm thấy file)";
    }
    void removesAMusicFileThatCannotBeRead() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        test::TempDir folder;
        const auto path = folder / name.toStdString();
        // An empty content creates no file, which is how the "missing file" row gets its path to
        // nothing.
        if (!content.isEmpty()) test::writeFile(path, content.toStdString());
        ImportFixture fixture(ImportFixture::Analyzer::engine);
        AppModel& model = fixture.model();
        // Switched on beforehand so that the check below means something: a removal by the person
        // switches it off, a removal after a failure must not.
        model.setFitMusic(true);
        model.setMusic(test::urlOf(path));
        QTRY_VERIFY_WITH_TIMEOUT(model.statusMessage().has_value(), 30000);

        // The message names the file by its path, while the model was given a URL.
        QCOMPARE(*model.statusMessage(), message.arg(QString::fromStdString(path.string())));
        QCOMPARE(model.musicURL(), std::optional<std::string>{});
        QVERIFY(model.fitMusic()); // removed directly, not as a removal by the person
        expectNothingMeasured(model);
    }

    void measuresInOrderAndToleratesLateFailures_data() {
        QTest::addColumn<bool>("lengthReadable");
        QTest::addColumn<bool>("peaksReadable");
        QTest::addColumn<bool>("detailReadable");
        QTest::newRow("all readable") << true << true << true;
        QTest::newRow("length unreadable") << false << true << true;
        QTest::newRow("peaks unreadable") << true << false << true;
        QTest::newRow("detail unreadable") << true << true << false;
    }
    // Each row makes at most one step fail. A length or detail that cannot be read removes the
    // music, while missing peaks only leave the waveform empty.
    void measuresInOrderAndToleratesLateFailures() {
        QFETCH(bool, lengthReadable);
        QFETCH(bool, peaksReadable);
        QFETCH(bool, detailReadable);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        auto answers = answersA();
        if (!lengthReadable) answers.duration.reset();
        if (!peaksReadable) answers.peaks.reset();
        if (!detailReadable) answers.detail.reset();
        fixture.analyzer->setAnswers(kSongA, answers);
        model.setFitMusic(true);
        Arrivals arrivals(model);
        model.setMusic(kSongA);
        test::finishBackgroundWork();

        // The run ends at its first step, so the analyzer is never asked for peaks or detail and
        // no value reaches the model.
        if (!lengthReadable) {
            QCOMPARE(model.statusMessage(),
                     kUnreadable + QString::fromStdString(
                                       slideengine::SlideEngineError::noAudioTrack(kSongA).description()));
            QCOMPARE(model.musicURL(), std::optional<std::string>{});
            QVERIFY(model.fitMusic());
            QCOMPARE(callsFor(*fixture.analyzer, kSongA), QStringList{"duration"});
            QVERIFY(arrivals.names().isEmpty());
            return;
        }
        // A detail that fails after the length was read: the message, and nothing of the file
        // is left for a panel to wait on.
        if (!detailReadable) {
            QCOMPARE(model.statusMessage(),
                     kUnreadable + QString::fromStdString(slideengine::failureText(
                                       std::runtime_error("detail failed"), "/music/a.mp3")));
            QCOMPARE(model.musicURL(), std::optional<std::string>{});
            // Length and peaks had been stored before the detail failed, so the removal has to
            // clear them as well.
            QCOMPARE(model.musicDuration(), std::optional<double>{});
            QVERIFY(model.waveform().empty());
            QCOMPARE(model.musicDetail().has_value(), false);
            QVERIFY(model.fitMusic());
            return;
        }
        // With unreadable peaks the names are "length" and "detail": the empty waveform is not
        // counted as an arrival, and the run still goes on to the detail.
        QStringList expected{"length"};
        if (peaksReadable) expected << "waveform";
        expected << "detail";
        QCOMPARE(arrivals.names(), expected);
        QCOMPARE(model.statusMessage(), std::optional<QString>{});
        QCOMPARE(model.musicURL(), std::optional<std::string>{kSongA});
        QCOMPARE(model.musicDuration(), answers.duration);
        // Missing peaks are compared with an empty vector, which is how the model represents them.
        QCOMPARE(model.waveform(), answers.peaks.value_or(std::vector<float>{}));
        QVERIFY(model.musicDetail() == answers.detail);
    }

    // A newer choice (another file, or none) while the older analysis waits inside
    // the engine: nothing of the older file is stored, even after its calls return.
    void storesOnlyTheCurrentChoicesResults_data() {
        QTest::addColumn<Step>("held");
        QTest::addColumn<bool>("thenB"); // false: the music is removed instead
        QTest::addColumn<QStringList>("callsForA");
        // The expected calls end at the held step, since an outdated run starts no other. Only the
        // detail step adds "cancelled", as it is the one that notices while running.
        const QStringList length{"duration"};
        const QStringList peaks{"duration", "peaks"};
        const QStringList detail{"duration", "peaks", "detail", "cancelled"};
        QTest::newRow("B while A's length is read") << Step::duration << true << length;
        QTest::newRow("B while A's peaks are read") << Step::peaks << true << peaks;
        QTest::newRow("B while A's detail is read") << Step::detail << true << detail;
        QTest::newRow("removed while A's length is read") << Step::duration << false << length;
        QTest::newRow("removed while A's detail is read") << Step::detail << false << detail;
    }
    // Song A is blocked inside one step, the choice is changed, and A is released at the end, so
    // its result returns at the worst moment: after B has been stored or the music removed.
    void storesOnlyTheCurrentChoicesResults() {
        QFETCH(Step, held);
        QFETCH(bool, thenB);
        QFETCH(QStringList, callsForA);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        FakeMusicAnalyzer& analyzer = *fixture.analyzer;
        analyzer.setAnswers(kSongA, answersA());
        analyzer.setAnswers(kSongB, answersB());
        analyzer.hold(kSongA, held);
        model.setFitMusic(true);
        model.setMusic(kSongA);
        // Step values count from zero, so holding at detail, value 2, waits for three calls.
        // Changing the choice earlier would test a different moment.
        QTRY_COMPARE(callsFor(analyzer, kSongA).size(), static_cast<qsizetype>(held) + 1);

        // Created only now, because A's length and waveform may already have arrived; from here on
        // any name noted must belong to the new choice.
        Arrivals arrivals(model);
        model.setMusic(thenB ? std::optional<std::string>{kSongB} : std::nullopt);
        // Checked before the event loop runs again: setMusic itself clears the old values, so a
        // panel never shows A's numbers under B's name.
        expectNothingMeasured(model);
        if (thenB) {
            // A is still held here, so B's analysis must be able to finish without waiting for the
            // older one.
            QTRY_VERIFY(model.musicDetail().has_value());
            QCOMPARE(arrivals.names(), (QStringList{"length", "waveform", "detail"}));
        } else {
            // Removing the music by hand also switches off fitting the show to it.
            QVERIFY(!model.fitMusic());
        }

        analyzer.release(kSongA, held);
        test::finishBackgroundWork();
        QCOMPARE(callsFor(analyzer, kSongA), callsForA);
        QCOMPARE(model.statusMessage(), std::optional<QString>{});
        if (thenB) {
            // The same three names as before the release: A's late return added nothing.
            QCOMPARE(arrivals.names(), (QStringList{"length", "waveform", "detail"}));
            QCOMPARE(model.musicURL(), std::optional<std::string>{kSongB});
            expectMeasuredAs(model, answersB());
        } else {
            QVERIFY(arrivals.names().isEmpty());
            QCOMPARE(model.musicURL(), std::optional<std::string>{});
            expectNothingMeasured(model);
        }
    }

    void settingTheSameFileAgainMeasuresItAgain() {
        ImportFixture fixture;
        AppModel& model = fixture.model();
        fixture.analyzer->setAnswers(kSongA, answersA());
        model.setMusic(kSongA);
        test::finishBackgroundWork();
        expectMeasuredAs(model, answersA());

        // Attached after the first choice, so it counts only what the second one signals.
        QSignalSpy urlChanges(&model, &AppModel::musicURLChanged);
        model.setMusic(kSongA);
        // Even for the same URL the old values are dropped at once and measured afresh.
        expectNothingMeasured(model);
        test::finishBackgroundWork();
        expectMeasuredAs(model, answersA());
        // The URL did not change, so its signal stays silent; code that waits for a new
        // measurement must follow the value signals instead.
        QCOMPARE(urlChanges.count(), 0);
        // Counts entries equal to the full call text, one for each of the two runs.
        QCOMPARE(
            fixture.analyzer->calls().count(QStringLiteral("duration ") + QString::fromStdString(kSongA)), 2);
    }

    // Undo brings back music that can no longer be read: its removal is taken into the
    // restored state, so the redo step survives and the person can undo further.
    void foldsTheRemovalOfUnreadableMusicIntoAnUndoneState() {
        ImportFixture fixture;
        AppModel& model = fixture.model();
        fixture.analyzer->setAnswers(kSongA, answersA());
        model.setMusic(kSongA);
        test::finishBackgroundWork();
        // The choice and the removal are a second apart on the fixture's clock and make two
        // separate undo steps.
        fixture.clock.advance(std::chrono::seconds(1));
        model.setMusic(std::nullopt);
        QCOMPARE(model.undoStack().size(), std::size_t{2});

        // From here on the same file fails at its length, as if it had been damaged or removed
        // between the two edits.
        auto unreadable = answersA();
        unreadable.duration.reset();
        fixture.analyzer->setAnswers(kSongA, unreadable);
        fixture.clock.advance(std::chrono::seconds(1));
        model.undo();
        // The undo restores the URL immediately; the new analysis finds out only later that the
        // file cannot be read.
        QCOMPARE(model.musicURL(), std::optional<std::string>{kSongA});
        test::finishBackgroundWork();

        QVERIFY(model.statusMessage().has_value());
        QCOMPARE(model.musicURL(), std::optional<std::string>{});
        // The undo left one step on each stack, and the automatic removal must keep it that way.
        // Recorded as an ordinary edit it would add an undo step and take away the redo step.
        QCOMPARE(model.undoStack().size(), std::size_t{1});
        QCOMPARE(model.redoStack().size(), std::size_t{1});
        QCOMPARE(model.redoStack().back().musicURL, std::optional<std::string>{});
        // Goes back to the state before any music was chosen: no undo steps remain and two can be
        // redone.
        model.undo();
        QVERIFY(model.undoStack().empty());
        QCOMPARE(model.redoStack().size(), std::size_t{2});

        // Redo does not bring the failed file back: the state it restores is the folded one.
        model.redo();
        QCOMPARE(model.musicURL(), std::optional<std::string>{});
        // The first run made three calls and the undo one more, which failed. The later undo and
        // redo restore states without music, so they ask for nothing.
        QCOMPARE(callsFor(*fixture.analyzer, kSongA),
                 (QStringList{"duration", "peaks", "detail", "duration"}));
    }

    // The decoder never sees anything but a local file.
    void refusesMusicThatIsNotALocalFile_data() {
        QTest::addColumn<QString>("url");
        QTest::newRow("web address") << "https://example.com/song.mp3";
        // Has the file scheme but names a host, so checking the scheme alone would let it through.
        QTest::newRow("file on another host") << "file://server/share/song.mp3";
        QTest::newRow("relative path") << "song.mp3";
    }
    void refusesMusicThatIsNotALocalFile() {
        QFETCH(QString, url);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.setMusic(url.toStdString());
        test::finishBackgroundWork();
        // The refusal must come before the first step; an error from the analyzer would leave a
        // call in the log.
        QVERIFY(fixture.analyzer->calls().isEmpty());
        // The URL appears exactly as given, since there is no local path to show in its place.
        QCOMPARE(model.statusMessage(),
                 std::optional(kUnreadable + url + QStringLiteral(" (không phải file trên máy này)")));
        QCOMPARE(model.musicURL(), std::optional<std::string>{});
    }

    // Results that come back after the model is gone must not touch it.
    void dropsResultsThatArriveAfterTheModelIsGone() {
        test::TempDir folder;
        test::writeJpeg(folder / "a.jpg", 16, 16);
        ImportFixture fixture;
        // Keeps the analysis unfinished while the model is destroyed. Opening the folder and
        // inserting the photo below start more work whose results may also come late.
        fixture.analyzer->hold(kSongA, Step::duration);
        fixture.model().setMusic(kSongA);
        fixture.model().openBrowser(test::urlOf(folder.path()), true);
        fixture.model().insert(std::vector<std::string>{test::urlOf(folder / "a.jpg")});
        // Makes sure the length step has really begun; otherwise the model could be gone before
        // there was anything to return.
        QTRY_COMPARE(fixture.analyzer->calls().size(), 1);
        // The fixture and its analyzer outlive the model, so the held step can still be released
        // afterwards.
        fixture.destroyModel();
        fixture.analyzer->release(kSongA, Step::duration);
        test::finishBackgroundWork();
        // The one call shows that the run did not go on to the peaks once its model was gone.
        QCOMPARE(fixture.analyzer->calls(),
                 QStringList{QStringLiteral("duration ") + QString::fromStdString(kSongA)});
    }

    void choosesMusicThroughTheDesktop_data() {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("a file is chosen") << true;
        QTest::newRow("the chooser is cancelled") << false;
    }
    void choosesMusicThroughTheDesktop() {
        QFETCH(bool, chosen);
        ImportFixture fixture;
        AppModel& model = fixture.model();
        model.setFitMusic(true);
        // Queues the chooser's answer before it is asked for; an empty optional stands for a
        // cancelled dialog.
        fixture.desktop.openChoices.push_back(
            chosen ? std::optional<QString>{QStringLiteral("/music/bài hát.mp3")} : std::nullopt);
        // Attached after fitMusic was set, so that change is not counted as an edit.
        QSignalSpy edits(&model, &AppModel::editStateModified);
        model.chooseMusic();
        QCOMPARE(fixture.desktop.calls, QStringList{QStringLiteral("chooseFileToOpen|music|Chọn nhạc nền")});
        // The path is turned into a URL with its UTF-8 bytes percent-encoded: "à" becomes %C3%A0,
        // the space %20 and "á" %C3%A1. After a cancel there is still no music.
        QCOMPARE(model.musicURL(),
                 chosen ? std::optional<std::string>{"file:///music/b%C3%A0i%20h%C3%A1t.mp3"} : std::nullopt);
        // A cancelled chooser must not count as an edit, or it would leave an undo step that
        // changes nothing.
        QCOMPARE(edits.count(), chosen ? 1 : 0);
        QVERIFY(model.fitMusic());
    }
};

// Unlike the guiless variant, this main creates a GUI or widgets application when the test is
// linked with those modules.
QTEST_MAIN(MusicHandlingTest)
#include "MusicHandlingTest.moc"
