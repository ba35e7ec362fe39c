// SPDX-License-Identifier: GPL-3.0-or-later
// The audio inspector on a real model with settings of its own: which sections show,
// the level reset, the loop and fit switches, the too-short note, and that showing a
// value never writes it.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "app/kit/PaintedButton.h"
#include "app/kit/ProSlider.h"
#include "app/kit/Settings.h"
#include "app/ui/AudioInspector.h"
#include "tests/app/support/ImportFixture.h"
#include "tests/app/support/MediaFiles.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using velmora::test::FakeMusicAnalyzer;
using velmora::test::ImportFixture;

namespace {

// Runs an AudioInspector on a real model whose music is analysed by a fake that gives prepared
// answers for this one address. A test sets the answers, gives the model the song, lets the
// background work finish where the length matters, and then reads the view's widgets or works its
// switches. Changes made in the model must show in a view that already exists, and edits in the
// view must come back through the model's music options. Signal spies count the writes, so that
// merely showing a value is seen to cause none.
const std::string kSong = "file:///music/song.wav";

// The order of the members matters. The settings file lies in dir, so dir is made first and goes
// last; m_view is declared at the end and so is destroyed before the model and the settings it was
// built on.
struct Inspector {
    QTemporaryDir dir;
    Settings settings{dir.filePath(QStringLiteral("settings.ini"))};
    ImportFixture fixture;
    // Builds the view on first use and keeps it, so a test decides by its first call whether the
    // view starts from a prepared model or has to follow later changes.
    AudioInspector& view() {
        if (!m_view) m_view = std::make_unique<AudioInspector>(fixture.model(), settings);
        return *m_view;
    }
    AppModel& model() { return fixture.model(); }
    void chooseMusic(double seconds = 10) {
        FakeMusicAnalyzer::Answers answers;
        answers.duration = seconds;
        // The answers have to be in place before setMusic, which sets off the analysis; the wait
        // afterwards lets the length arrive before the test goes on.
        fixture.analyzer->setAnswers(kSong, answers);
        model().setMusic(kSong);
        test::finishBackgroundWork();
    }

  private:
    std::unique_ptr<AudioInspector> m_view;
};

QStringList titles(AudioInspector& view) {
    QStringList result;
    for (InspectorSection* section : view.sections())
        result << section->title();
    return result;
}

} // namespace

class AudioInspectorTest : public QObject {
    Q_OBJECT

  private slots:
    void sectionsWithAndWithoutMusic() {
        Inspector i;
        // This first call builds the view without music, so the sections checked further down
        // appear in a living view and not in a new one.
        QCOMPARE(titles(i.view()), QStringList{"Tệp nguồn"});
        QCOMPARE(i.view().extensionBadge()->text(), QString());
        QVERIFY(i.view().chooseButton());
        // The keys are compared letter by letter: the first ends in a plain ASCII name, the other
        // two in the very text of their titles, so new wording must not pass unnoticed.
        QCOMPARE(i.view().sections().front()->key(), QStringLiteral("inspector.collapsed.am-thanh-tep"));
        i.fixture.analyzer->setAnswers(kSong, {});
        i.model().setMusic(kSong);
        QCOMPARE(titles(i.view()), (QStringList{"Tệp nguồn", "Mức âm & chuyển mượt", "Đồng bộ"}));
        QCOMPARE(i.view().sections()[1]->key(), QStringLiteral("inspector.collapsed.Mức âm & chuyển mượt"));
        QCOMPARE(i.view().sections()[2]->key(), QStringLiteral("inspector.collapsed.Đồng bộ"));
        QCOMPARE(i.view().extensionBadge()->text(), QStringLiteral("WAV"));
        QCOMPARE(i.view().fileName()->text(), QStringLiteral("song.wav"));
        QVERIFY(!i.view().chooseButton());
        i.view().musicButtons()->remove()->click();
        QCOMPARE(i.model().musicURL(), std::optional<std::string>{});
        QCOMPARE(titles(i.view()), QStringList{"Tệp nguồn"});
        test::finishBackgroundWork();
    }

    // The reset is enabled by the three levels only, compared exactly, and never touches looping.
    void levelReset_data() {
        QTest::addColumn<double>("volume");
        QTest::addColumn<double>("fadeIn");
        QTest::addColumn<double>("fadeOut");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("defaults, looping") << 1.0 << 0.0 << 2.0 << true << false;
        QTest::newRow("defaults, not looping") << 1.0 << 0.0 << 2.0 << false << false;
        QTest::newRow("quieter") << 0.8 << 0.0 << 2.0 << false << true;
        // This is the next double above 2.0. A fuzzy comparison would take the two as equal and
        // leave the reset disabled.
        QTest::newRow("a hair off the fade out") << 1.0 << 0.0 << 2.0000000000000004 << false << true;
        QTest::newRow("fade in") << 1.0 << 0.5 << 2.0 << true << true;
    }
    void levelReset() {
        QFETCH(double, volume);
        QFETCH(double, fadeIn);
        QFETCH(double, fadeOut);
        QFETCH(bool, loop);
        QFETCH(bool, enabled);
        Inspector i;
        i.chooseMusic();
        i.model().setMusicOptions({volume, fadeIn, fadeOut, loop});
        PaintedButton* reset = i.view().levelSection()->resetButton();
        QCOMPARE(reset->isEnabled(), enabled);
        // Attached after the options are set, so that the setup's own write is not counted.
        QSignalSpy writes(&i.model(), &AppModel::musicOptionsChanged);
        // Called directly and not by a click, so it also runs in the rows where the button is
        // disabled, and there it must write nothing.
        i.view().resetLevels();
        QCOMPARE(i.model().musicOptions(), (MusicOptions{1.0, 0.0, 2.0, loop}));
        // One write for each level that is off its default: none for the rows at defaults, one for
        // a volume of 0.8.
        QCOMPARE(writes.size(), int(volume != 1.0) + int(fadeIn != 0.0) + int(fadeOut != 2.0));
        QVERIFY(!reset->isEnabled());
    }

    void loopSwitchLeavesTheResetAlone() {
        Inspector i;
        i.chooseMusic();
        // Looping starts out on, so a single click turns it off. That is a change from the
        // default, yet the reset must neither offer to undo it nor do so when run.
        i.view().loopSwitch()->click();
        QCOMPARE(i.model().musicOptions().loop, false);
        QVERIFY(!i.view().levelSection()->resetButton()->isEnabled());
        i.view().resetLevels();
        QCOMPARE(i.model().musicOptions().loop, false);
    }

    // The fit switch waits for the length; the note needs fitting on and a song too short.
    void fitSwitchAndNote_data() {
        QTest::addColumn<QString>("length"); // "measuring", "unreadable" or seconds
        QTest::addColumn<bool>("fit");
        QTest::addColumn<bool>("switchEnabled");
        QTest::addColumn<QString>("note");
        QTest::newRow("being measured") << "measuring" << false << false << "";
        QTest::newRow("too short, fitting on")
            << "2" << true << true << "Nhạc ngắn hơn 0:04 cần cho 3 ảnh. Mỗi ảnh 1 giây, nhạc lặp lại.";
        QTest::newRow("too short, fitting off") << "2" << false << true << "";
        QTest::newRow("long enough") << "60" << true << true << "";
    }
    void fitSwitchAndNote() {
        QFETCH(QString, length);
        QFETCH(bool, fit);
        QFETCH(bool, switchEnabled);
        QFETCH(QString, note);
        Inspector i;
        i.model().insert({test::photo("A.jpg"), test::photo("B.jpg"), test::photo("C.jpg")});
        i.model().setTransitionDuration(0.5);
        if (length == QStringLiteral("measuring")) {
            i.fixture.analyzer->setAnswers(kSong, {});
            // Holds back the length while the rest of the analysis may go on, which keeps the song
            // in the state of being measured until releaseAll() at the end.
            i.fixture.analyzer->hold(kSong, FakeMusicAnalyzer::Step::duration);
            i.model().setMusic(kSong);
        } else {
            i.chooseMusic(length.toDouble());
        }
        // The view is built before fitting is turned on, so the note has to appear in answer to
        // the model's change and not merely at construction.
        i.view();
        if (fit) i.model().setFitMusic(true);
        QCOMPARE(i.view().fitSwitch()->isEnabled(), switchEnabled);
        QCOMPARE(i.view().fitSwitch()->isChecked(), fit);
        // A missing note counts as an empty text, so the rows without one need no branch of their
        // own. The qualified call picks the text() of the base class InspectorNote.
        QCOMPARE(i.view().tooShortNote() ? i.view().tooShortNote()->InspectorNote::text()->text() : QString(),
                 note);
        if (!note.isEmpty()) {
            // Looping off: the same note, its sentence without the loop.
            MusicOptions options = i.model().musicOptions();
            options.loop = false;
            MusicTooShortNote* shown = i.view().tooShortNote();
            i.model().setMusicOptions(options);
            // The same object has to stay and change its words in place; a note that was taken
            // down and built anew would fail here.
            QCOMPARE(i.view().tooShortNote(), shown);
            QCOMPARE(shown->InspectorNote::text()->text(),
                     QStringLiteral("Nhạc ngắn hơn 0:04 cần cho 3 ảnh. Mỗi ảnh 1 giây."));
        }
        if (fit) {
            i.model().setFitMusic(false);
            QVERIFY(!i.view().tooShortNote());
        }
        // The held step must be let go first, so that the background work can run to its end
        // before the fixture is destroyed.
        i.fixture.analyzer->releaseAll();
        test::finishBackgroundWork();
    }

    // Showing a stored volume that is not a whole percent writes nothing; a drag stores a whole one.
    void showingNeverWrites() {
        Inspector i;
        i.chooseMusic();
        i.model().setMusicOptions({0.375, 0.0, 2.0, true});
        QSignalSpy writes(&i.model(), &AppModel::musicOptionsChanged);
        // Hands the slider 37.5, which is not a whole percent. If it were rounded and written
        // back, the model would hold 0.38 and not 0.375.
        i.view().volume()->setValue(i.model().musicOptions().volume * 100);
        // Two toggles bring the section back to where it was, so the widgets have been through
        // both states without a write.
        i.view().levelSection()->toggle();
        i.view().levelSection()->toggle();
        QCOMPARE(i.model().musicOptions().volume, 0.375);
        QCOMPARE(writes.size(), 0);
        QCOMPARE(i.view().volume()->valueText(), QStringLiteral("38%"));
        // Emits the slider's edit signal by hand in place of a drag; this is the path that may
        // write, and 43 is stored as 0.43.
        emit i.view().volume()->slider()->valueEdited(43);
        QCOMPARE(i.model().musicOptions().volume, 0.43);
        QCOMPARE(i.view().fadeOut()->valueText(), QStringLiteral("2.0 s"));
    }
};

QTEST_MAIN(AudioInspectorTest)
#include "AudioInspectorTest.moc"
