// SPDX-License-Identifier: GPL-3.0-or-later
// The loop pass of the playhead and the transport under the audio card, on a real
// model: the counter, the song and video positions, and where each button seeks.
#include <QLabel>
#include <QTest>

#include "app/kit/IconButton.h"
#include "app/kit/PlayButton.h"
#include "app/kit/TimecodeLabel.h"
#include "app/model/TimeFormat.h"
#include "app/ui/AudioTransport.h"
#include "app/ui/CyclePosition.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using velmora::test::ModelFixture;

// The bar gets the music's and the video's lengths through setLengths(), while the playhead and
// the loop option come from the model. The rows can therefore use any lengths without slides or
// music that really last that long.
class AudioTransportTest : public QObject {
    Q_OBJECT

  private slots:
    // The music is 60 s in each row, and 200 s of video makes 200 / 60 = 3.33, so 4 passes. The
    // cycle column counts from 0, the counter on screen from 1.
    void positionAndButtons_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("music");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("now");
        QTest::addColumn<int>("cycle");
        QTest::addColumn<double>("t"); // -1: absent
        QTest::addColumn<QString>("counter");
        QTest::addColumn<QString>("song");
        QTest::addColumn<bool>("nextEnabled");
        QTest::addColumn<double>("previousTo");
        QTest::addColumn<double>("nextTo");

        QTest::newRow("first pass, at 0") << true << 60.0 << 200.0 << 0.0 << 0 << 0.0 << "Lượt 1 / 4"
                                          << "00:00:00:00" << true << 0.0 << 60.0;
        // 130 is 2 · 60 + 10: cycle 2, 10 s in. Previous goes to the start of this pass at 120,
        // because more than half a second of it has played; at 120.3 it goes one pass further
        // back, to 60.
        QTest::newRow("third pass") << true << 60.0 << 200.0 << 130.0 << 2 << 10.0 << "Lượt 3 / 4"
                                    << "00:00:10:00" << true << 120.0 << 180.0;
        // 120.3 - 120 is a hair under 0.3 s, so its frame count drops to 8.
        QTest::newRow("first half second steps back")
            << true << 60.0 << 200.0 << 120.3 << 2 << 0.3 << "Lượt 3 / 4"
            << "00:00:00:08" << true << 60.0 << 180.0;
        QTest::newRow("last pass") << true << 60.0 << 200.0 << 190.0 << 3 << 10.0 << "Lượt 4 / 4"
                                   << "00:00:10:00" << false << 180.0 << 240.0;
        // The very end still belongs to the last pass, 20 s into it.
        QTest::newRow("end of the video") << true << 60.0 << 200.0 << 200.0 << 3 << 20.0 << "Lượt 4 / 4"
                                          << "00:00:20:00" << false << 180.0 << 240.0;
        // 120.04 / 60 would start cycle 2, but 120.05 s of video has only two passes, so the cycle
        // is capped at 1 and t runs past the song to 60.04. The 0.04 s over is 1.2 frames at 30
        // per second, shown as 01.
        QTest::newRow("a thousandth over whole passes")
            << true << 60.0 << 120.05 << 120.04 << 1 << 60.04 << "Lượt 2 / 2"
            << "00:01:00:01" << false << 60.0 << 120.0;
        // Past the end of an unlooped song there is no position in it, so t is absent, while the
        // label stays at the song's end.
        QTest::newRow("no loop, past the song") << false << 60.0 << 90.0 << 75.0 << 0 << -1.0 << "Lượt 1 / 1"
                                                << "00:01:00:00" << false << 0.0 << 60.0;
        QTest::newRow("no loop, song longer") << false << 60.0 << 45.0 << 30.0 << 0 << 30.0 << "Lượt 1 / 1"
                                              << "00:00:30:00" << false << 0.0 << 60.0;
    }
    void positionAndButtons() {
        QFETCH(bool, loop);
        QFETCH(double, music);
        QFETCH(double, total);
        QFETCH(double, now);
        QFETCH(double, t);
        ModelFixture f;
        f.addPhotos("AB");
        MusicOptions options;
        options.loop = loop;
        f.model().setMusicOptions(options);
        // The playhead is placed before the bar is built, so the bar must show the right position
        // from the start.
        f.model().seek(now);

        const CyclePosition position = cyclePosition(f.model(), music, total);
        QTEST(int(position.cycle), "cycle");
        // The optional is dereferenced only in rows that expect a value.
        if (t < 0)
            QVERIFY(!position.t);
        else
            QVERIFY(qAbs(*position.t - t) < 1e-9);

        AudioTransport bar(f.model());
        bar.setLengths(music, total);
        QVERIFY(bar.isEnabled());
        QTEST(bar.counter()->text(), "counter");
        QTEST(bar.songPosition()->text(), "song");
        QCOMPARE(bar.songLength()->text(), QStringLiteral("/ 00:01:00:00"));
        QCOMPARE(bar.videoPosition()->text(), QStringLiteral("Video ") + timecode(now, 30));
        QTEST(bar.nextButton()->isEnabled(), "nextEnabled");
        QCOMPARE(bar.songPosition()->accessibleName(), QStringLiteral("Vị trí trong bài"));

        bar.previousButton()->click();
        QTEST(f.model().currentTime(), "previousTo");
        // The previous button has moved the playhead, so it is put back for next() to start from
        // the row's own time.
        f.model().seek(now);
        // Calls next() directly because click() does nothing on a disabled button. In the last
        // pass it still aims at the next multiple of the song's length, 240 in a video of 200 s,
        // so it is the disabled button that keeps a user from going there.
        bar.next();
        QTEST(f.model().currentTime(), "nextTo");
    }

    // The bar is inert while the music has no length and when there are no slides.
    void disabledWithoutMusicOrSlides_data() {
        QTest::addColumn<double>("music");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("slides");
        QTest::newRow("music being measured") << 0.0 << 200.0 << true;
        QTest::newRow("no slides") << 60.0 << 0.0 << false;
    }
    void disabledWithoutMusicOrSlides() {
        QFETCH(double, music);
        QFETCH(double, total);
        QFETCH(bool, slides);
        ModelFixture f;
        if (slides) f.addPhotos("AB");
        // Moves the playhead off 0, so that the zeros expected for unmeasured music are not simply
        // the start position.
        f.model().seek(5);
        AudioTransport bar(f.model());
        bar.setLengths(music, total);
        QVERIFY(!bar.isEnabled());
        // A Qt widget counts as disabled when its parent is, so disabling the bar is enough to
        // stop its buttons.
        for (QWidget* button :
             {static_cast<QWidget*>(bar.previousButton()), static_cast<QWidget*>(bar.playButton()),
              static_cast<QWidget*>(bar.nextButton())})
            QVERIFY(!button->isEnabled());
        QCOMPARE(bar.counter()->text(), QStringLiteral("Lượt 1 / 1"));
        if (music == 0) {
            // With no length the position is cycle 0 with t at 0.0, present and not absent; only a
            // playhead past the end of an unlooped song has no t.
            QCOMPARE(cyclePosition(f.model(), music, 200), (CyclePosition{0, 0.0}));
            QCOMPARE(bar.songPosition()->text(), QStringLiteral("00:00:00:00"));
        }
    }

    // The pass count is the same rule everywhere: a video a thousandth longer than whole passes
    // adds none, more does.
    void passCount_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("passes");
        QTest::newRow("shorter video") << true << 30.0 << 1;
        QTest::newRow("exactly two") << true << 120.0 << 2;
        QTest::newRow("within a thousandth") << true << 120.05 << 2;
        QTest::newRow("beyond it") << true << 120.1 << 3;
        // An empty video still counts as one pass, so the counter reads 1 / 1 and not 1 / 0.
        QTest::newRow("no slides") << true << 0.0 << 1;
        QTest::newRow("no loop") << false << 200.0 << 1;
    }
    void passCount() {
        QFETCH(bool, loop);
        QFETCH(double, total);
        QTEST(int(velmora::passCount(loop, 60, total)), "passes");
        // A length of 0 cannot be divided by, so the count falls back to 1 whatever the total is.
        QCOMPARE(velmora::passCount(true, 0, total), 1LL);
    }

    // The bar follows the playhead without being told.
    void followsThePlayhead() {
        ModelFixture f;
        f.addPhotos("AB");
        AudioTransport bar(f.model());
        bar.setLengths(60, 200);
        // The seek comes after setLengths() and nothing is called on the bar afterwards. 65 s is 5
        // s into the second of 4 passes.
        f.model().seek(65);
        QCOMPARE(bar.counter()->text(), QStringLiteral("Lượt 2 / 4"));
        QCOMPARE(bar.videoPosition()->text(), QStringLiteral("Video 00:01:05:00"));
    }
};

QTEST_MAIN(AudioTransportTest)
#include "AudioTransportTest.moc"
