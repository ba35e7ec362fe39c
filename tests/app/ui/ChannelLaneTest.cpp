// SPDX-License-Identifier: GPL-3.0-or-later
// A channel lane on a real model: where a press or a drag seeks in the loop pass that
// plays, where the played overlay stops, and the envelope's outline.
#include <QMouseEvent>
#include <QTest>

#include "app/ui/ChannelLane.h"
#include "app/ui/WaveformShape.h"
#include "tests/app/support/ModelFixture.h"

using namespace velmora;
using velmora::test::ModelFixture;

namespace {

// With a song of 60 s this makes 10 px per second, which the expected times and positions below
// build on.
constexpr int kWidth = 600;

// A sawtooth that rises from 0 to 0.99 and starts again every 100 samples. The seek and overlay
// tests do not depend on its shape; the lane just needs some peaks.
std::vector<float> ramp() {
    std::vector<float> peaks(1200);
    for (std::size_t i = 0; i < peaks.size(); ++i)
        peaks[i] = float(i % 100) / 100.0f;
    return peaks;
}

// Starts from the model's current options, so only the loop flag changes.
void setLoop(AppModel& model, bool loop) {
    MusicOptions options = model.musicOptions();
    options.loop = loop;
    model.setMusicOptions(options);
}

} // namespace

// Each lane is built with its peaks, the song's length (60 s unless a test needs 0) and the
// video's total, and it takes the playhead from the model. A press maps x to a time in the song
// and adds the start of the pass the playhead is in, so the same x leads to different times in
// different passes.
class ChannelLaneTest : public QObject {
    Q_OBJECT

  private slots:
    void pressSeeksInThePassThatPlays_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("x"); // pixels from the left
        QTest::addColumn<double>("target");
        // 130 s lies in the pass from 120 to 180, and 300 px is 30 s into the song: 120 + 30 =
        // 150.
        QTest::newRow("middle of the third pass") << true << 200.0 << 130.0 << kWidth / 2.0 << 150.0;
        // The full width would be 180 s, which already belongs to the next pass, so the target
        // stops 0.01 s short of it.
        QTest::newRow("right edge: just before the pass ends")
            << true << 200.0 << 130.0 << double(kWidth) << 179.99;
        QTest::newRow("beyond the right edge") << true << 200.0 << 130.0 << kWidth + 80.0 << 179.99;
        QTest::newRow("left of the lane: the pass's start") << true << 200.0 << 130.0 << -40.0 << 120.0;
        // The pass would run from 180 to 240, but the video stops at 200, so the 0.01 s is taken
        // off the earlier of the two ends.
        QTest::newRow("last pass: the video ends first")
            << true << 200.0 << 190.0 << double(kWidth) << 199.99;
        // 540 px is 54 s into the song, beyond a video of 45 s.
        QTest::newRow("no loop, video shorter") << false << 45.0 << 10.0 << kWidth * 0.9 << 44.99;
        // The playhead at 75 s is in no part of the song, yet a press still works and counts from
        // the song's start.
        QTest::newRow("no loop, playhead past the song") << false << 90.0 << 75.0 << kWidth / 2.0 << 30.0;
    }
    void pressSeeksInThePassThatPlays() {
        QFETCH(bool, loop);
        QFETCH(double, total);
        QFETCH(double, now);
        QFETCH(double, x);
        QFETCH(double, target);
        ModelFixture f;
        f.addPhotos("AB");
        setLoop(f.model(), loop);
        f.model().seek(now);
        ChannelLane lane(f.model(), ramp(), 60, total);
        lane.resize(kWidth, ChannelLane::laneHeight);
        // The event is built by hand because x is fractional in type and may lie outside the lane.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(x, 40), lane.mapToGlobal(QPointF(x, 40)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&lane, &press);
        QVERIFY(qAbs(f.model().currentTime() - target) < 1e-9);
    }

    // A drag finds its pass again from the playhead its previous move set, so it stays in it.
    void dragStaysInItsPass() {
        ModelFixture f;
        f.addPhotos("AB");
        // The loop option is left as the model has it by default; the pass from 120 to 180
        // expected below exists only with looping on.
        f.model().seek(130);
        ChannelLane lane(f.model(), ramp(), 60, 200);
        lane.resize(kWidth, ChannelLane::laneHeight);
        // 100 px is 10 s into the pass, which is where the playhead already is, so the press must
        // leave it at 130.
        QTest::mousePress(&lane, Qt::LeftButton, {}, QPoint(100, 40));
        QCOMPARE(f.model().currentTime(), 130.0);
        // The moves lead to 150, then 179.99 twice. If the second one reached 180, the third would
        // find the playhead in the next pass and the drag would run on through the video.
        for (int x : {300, kWidth + 50, kWidth + 200}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(x, 40), lane.mapToGlobal(QPointF(x, 40)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&lane, &move);
        }
        QVERIFY(qAbs(f.model().currentTime() - 179.99) < 1e-9);
        // Left of the lane x is held at 0, which gives the pass's start exactly. A move event
        // names no button of its own; the held one is in the buttons argument.
        QMouseEvent back(QEvent::MouseMove, QPointF(-30, 40), lane.mapToGlobal(QPointF(-30, 40)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&lane, &back);
        QCOMPARE(f.model().currentTime(), 120.0);
    }

    // Nothing to seek in: no length, no video, no width; a position that is not a number counts as 0.
    void seekTargetGuards() {
        ModelFixture f;
        f.addPhotos("AB");
        f.model().seek(70);
        ChannelLane lane(f.model(), ramp(), 60, 200);
        lane.resize(kWidth, ChannelLane::laneHeight);
        // The playhead at 70 s is in the pass that starts at 60, so a position counted as 0 gives
        // 60 and not an empty result.
        QCOMPARE(lane.seekTarget(std::nan("")), std::optional<double>(60.0));
        ChannelLane noMusic(f.model(), ramp(), 0, 200);
        noMusic.resize(kWidth, ChannelLane::laneHeight);
        QVERIFY(!noMusic.seekTarget(10));
        ChannelLane noVideo(f.model(), ramp(), 60, 0);
        noVideo.resize(kWidth, ChannelLane::laneHeight);
        QVERIFY(!noVideo.seekTarget(10));
        ChannelLane narrow(f.model(), ramp(), 60, 200);
        // Turning x into a time divides by the width, so a lane with no width has to give no
        // target.
        narrow.resize(0, ChannelLane::laneHeight);
        QVERIFY(!narrow.seekTarget(10));
    }

    void overlayStopsAtThePlayhead_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("now");
        QTest::addColumn<double>("x"); // -1: nothing drawn
        QTest::newRow("10 s into the third pass") << true << 200.0 << 130.0 << kWidth / 6.0;
        // 60.04 s would be 600.4 px, just outside the lane, so the overlay stops at the full
        // width.
        QTest::newRow("the last pass's overshoot is capped") << true << 120.05 << 120.04 << double(kWidth);
        // The video ends 45 s into the song: 45 · 10 px is 450, three quarters of the lane.
        QTest::newRow("no loop, song longer than the video") << false << 45.0 << 45.0 << kWidth * 0.75;
        QTest::newRow("no loop, past the song") << false << 90.0 << 75.0 << -1.0;
    }
    void overlayStopsAtThePlayhead() {
        QFETCH(bool, loop);
        QFETCH(double, total);
        QFETCH(double, now);
        QFETCH(double, x);
        ModelFixture f;
        f.addPhotos("AB");
        setLoop(f.model(), loop);
        f.model().seek(now);
        ChannelLane lane(f.model(), ramp(), 60, total);
        lane.resize(kWidth, ChannelLane::laneHeight);
        lane.show();
        // The overlay covers the lane exactly, so playedX() can be compared with lane positions
        // without any offset.
        QCOMPARE(lane.overlay()->geometry(), lane.rect());
        // The overlay lies over the lane; without this attribute it would receive the presses
        // meant for seeking.
        QVERIFY(lane.overlay()->testAttribute(Qt::WA_TransparentForMouseEvents));
        const auto played = lane.overlay()->playedX();
        if (x < 0) {
            QVERIFY(!played);
            // Nothing drawn: the overlay leaves the lane's pixels as they are.
            QImage image(lane.size(), QImage::Format_ARGB32);
            // A new QImage has undefined pixels, so it must be filled before its alpha can say
            // anything.
            image.fill(Qt::transparent);
            lane.overlay()->render(&image);
            QCOMPARE(image.pixelColor(kWidth / 4, 7).alpha(), 0);
        } else {
            QVERIFY(played);
            QVERIFY(qAbs(*played - x) < 1e-9);
        }
    }

    // The envelope: one play of the song across the width at 2.5 px steps; silence is a
    // closed 1 px band along the middle; loud parts reach height / 2 - 1 times the scale.
    void envelopeOutline_data() {
        // 47 is 96 / 2 - 1. The inner layer scales that to 25.85, while silence keeps its half
        // pixel so that the band stays visible.
        QTest::addColumn<float>("level");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("halfThickness");
        QTest::newRow("silence") << 0.0f << 1.0 << 0.5;
        QTest::newRow("full level") << 1.0f << 1.0 << 47.0;
        QTest::newRow("full level, inner layer") << 1.0f << 0.55 << 47.0 * 0.55;
    }
    void envelopeOutline() {
        QFETCH(float, level);
        QFETCH(double, scale);
        QFETCH(double, halfThickness);
        // Video and song are both 60 s and looping is off, so exactly one play fills the width.
        const WaveformShape shape{std::vector<float>(1200, level), 60, 60, false, scale};
        const QPainterPath path = shape.path(QRectF(0, 0, 500, 96));
        const QRectF bounds = path.boundingRect();
        QCOMPARE(bounds.left(), 0.0);
        QCOMPARE(bounds.right(), 500.0);
        QVERIFY(qAbs(bounds.top() - (48 - halfThickness)) < 1e-9);
        QVERIFY(qAbs(bounds.bottom() - (48 + halfThickness)) < 1e-9);
        // 201 samples along the top, the same back along the bottom.
        QCOMPARE(path.elementCount(), 2 * 201 + 1);
    }

    // Each of the first three calls spoils one input: no peaks, no length, and a width of 1 px.
    // The last one has all three in order, which shows that a single peak is enough for an
    // outline.
    void envelopeEmptyWithoutData() {
        const auto outline = [](std::vector<float> peaks, double total, double width) {
            return WaveformShape{std::move(peaks), total, 60, false, 1}.path(QRectF(0, 0, width, 96));
        };
        QVERIFY(outline({}, 60, 500).isEmpty());
        QVERIFY(outline({1.0f}, 0, 500).isEmpty());
        QVERIFY(outline({1.0f}, 60, 1).isEmpty());
        QVERIFY(!outline({1.0f}, 60, 500).isEmpty());
    }

    // Playback repaints the overlay only: the lane's envelopes are built once per size.
    void envelopesBuiltOncePerSize() {
        ModelFixture f;
        f.addPhotos("AB");
        ChannelLane lane(f.model(), ramp(), 60, 200);
        lane.resize(kWidth, ChannelLane::laneHeight);
        QImage image(lane.size(), QImage::Format_ARGB32);
        lane.render(&image);
        // Read after the first render, which builds the envelopes. The counter is shared by all
        // lanes and so already holds the builds of earlier tests; only differences from this value
        // mean anything.
        const long long built = ChannelLane::pathBuilds();
        for (int tick = 0; tick < 30; ++tick) {
            // Thirty steps over one second, as in playback at 30 frames per second, each followed
            // by a full render of the lane.
            f.model().seek(tick / 30.0);
            lane.render(&image);
        }
        QCOMPARE(ChannelLane::pathBuilds(), built);
        lane.resize(kWidth + 10, ChannelLane::laneHeight);
        lane.render(&image);
        // A new width makes the old paths useless. One resize followed by one render counts as a
        // single build.
        QCOMPARE(ChannelLane::pathBuilds(), built + 1);
    }
};

QTEST_MAIN(ChannelLaneTest)
#include "ChannelLaneTest.moc"
