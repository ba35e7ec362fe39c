// SPDX-License-Identifier: GPL-3.0-or-later
// The soundtrack's envelope and its loop marks: how far the music reaches with and
// without looping, silence, non-finite lengths, the column at the music's end, the
// mirror, where the repeats are marked, and the column fill against the painter's own.
#include <cmath>
#include <limits>

#include <QPainter>
#include <QTest>

#include "app/ui/WaveformShape.h"

using namespace velmora;

namespace {

// Checks WaveformShape by its geometry and by its pixels. The small helpers below flatten a
// QPainterPath into points, from which the tests read how far the envelope reaches, how high a
// column stands and whether the lower half mirrors the upper. One test passes the top points on to
// fillColumns and compares the resulting image with what QPainter makes of the same path. Loop
// marks are plain numbers and need no path. The tests share no state, and each builds its own
// shape.
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Lists the path's elements in drawing order, including the last one that returns to the start, so
// n columns give 2n + 1 points.
std::vector<QPointF> points(const QPainterPath& path) {
    std::vector<QPointF> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return out;
}

// The top points of a path: it runs along them, back along their mirror and closes.
std::vector<QPointF> tops(const QPainterPath& path) {
    // Needs a path that is not empty, since size() - 1 is unsigned and would wrap around at zero.
    // With 7 points, (7 - 1) / 2 keeps the first 3; the mirror and the closing point drop out.
    std::vector<QPointF> all = points(path);
    all.resize((all.size() - 1) / 2);
    return all;
}

// Gives -1 for an empty path, which is why reach() checks for emptiness first.
double rightmost(const QPainterPath& path) {
    double x = -1;
    for (const QPointF& p : points(path))
        x = std::max(x, p.x());
    return x;
}

} // namespace

class WaveformShapeTest : public QObject {
    Q_OBJECT

  private slots:
    void reach_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("music");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("reach"); // share of the width the envelope spans
        QTest::newRow("30 s under 95 s, looping") << 95.0 << 30.0 << true << 1.0;
        // Without looping the envelope stops with the music: 950 * 30 / 95 = 300 of the 950 units.
        QTest::newRow("30 s under 95 s, not looping") << 95.0 << 30.0 << false << 30.0 / 95;
        // Music that outlasts the show is cut at the full width even though looping is off.
        QTest::newRow("music longer than the show") << 60.0 << 90.0 << false << 1.0;
    }
    void reach() {
        QFETCH(double, total);
        QFETCH(double, music);
        QFETCH(bool, loop);
        QFETCH(double, reach);
        const QRectF rect(0, 0, 950, 30);
        const WaveformShape shape{std::vector<float>(1200, 0.8f), total, music, loop, 1};
        const QPainterPath path = shape.path(rect);
        QVERIFY(!path.isEmpty());
        // Columns stand a fixed step apart, so the last one may miss the exact end by up to one
        // step.
        QVERIFY(std::abs(rightmost(path) - rect.width() * reach) <= WaveformShape::columnStep);
    }

    void emptyPaths_data() {
        QTest::addColumn<int>("peaks");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("music");
        QTest::addColumn<double>("width");
        QTest::newRow("no peaks") << 0 << 10.0 << 5.0 << 200.0;
        QTest::newRow("no show") << 10 << 0.0 << 5.0 << 200.0;
        QTest::newRow("no music") << 10 << 10.0 << 0.0 << 200.0;
        QTest::newRow("too narrow") << 10 << 10.0 << 5.0 << 1.0;
        QTest::newRow("infinite show") << 10 << inf << 5.0 << 200.0;
        QTest::newRow("infinite music") << 10 << 10.0 << inf << 200.0;
        // NaN fails every ordered comparison, so a test such as "total <= 0" lets it through, and
        // infinity passes as a positive length. Both need to be ruled out on their own, for the
        // lengths and for the width.
        QTest::newRow("NaN show") << 10 << notANumber << 5.0 << 200.0;
        QTest::newRow("NaN music") << 10 << 10.0 << notANumber << 200.0;
        QTest::newRow("NaN width") << 10 << 10.0 << 5.0 << notANumber;
        QTest::newRow("endless width") << 10 << 10.0 << 5.0 << inf;
    }
    void emptyPaths() {
        QFETCH(int, peaks);
        QFETCH(double, total);
        QFETCH(double, music);
        QFETCH(double, width);
        const WaveformShape shape{std::vector<float>(peaks, 1.f), total, music, true, 1};
        QVERIFY(shape.path(QRectF(0, 0, width, 30)).isEmpty());
    }

    // Both lengths are finite and above zero, so unlike the rows of emptyPaths this must give a
    // path. The show is 1e309 times as long as the music, more than a double can hold, and C++
    // leaves converting an out-of-range double to an integer undefined.
    void tinyMusicStaysInRange() {
        // span would overflow an integer before clamping.
        const WaveformShape shape{std::vector<float>(1200, 0.5f), 1e9, 1e-300, true, 1};
        QVERIFY(!shape.path(QRectF(0, 0, 100, 30)).isEmpty());
    }

    void silenceDrawsAHairline() {
        const WaveformShape shape{std::vector<float>(100, 0.f), 10, 10, false, 1};
        const QPainterPath path = shape.path(QRectF(0, 0, 100, 30));
        // The middle of a rectangle 30 high is 15, so every point lies at 14.5 or 15.5: silence
        // shows as a line one unit thick instead of vanishing.
        for (const QPointF& p : points(path))
            QVERIFY(std::abs(std::abs(p.y() - 15) - 0.5) < 1e-9);
    }

    void columnAtTheEndOfTheMusic_data() {
        QTest::addColumn<bool>("loop");
        QTest::addColumn<double>("height"); // the top of that column above the middle
        // Peaks rise from 0 to 1: the last is the loudest, the first silent.
        QTest::newRow("not looping: the last peak") << false << 15.0;
        // With looping, 10 s into a 10 s song is its start again, so the column takes the silent
        // first peak and falls to the half unit of the hairline.
        QTest::newRow("looping: the music starts again") << true << 0.5;
    }
    void columnAtTheEndOfTheMusic() {
        QFETCH(bool, loop);
        QFETCH(double, height);
        std::vector<float> peaks(10);
        for (int i = 0; i < 10; ++i)
            peaks[i] = i / 9.f;
        // Width 100 over 20 s, music 10 s: the column at x = 50 is t = M exactly.
        const WaveformShape shape{peaks, 20, 10, loop, 1};
        const auto tops = points(shape.path(QRectF(0, 0, 100, 32)));
        bool found = false;
        for (const QPointF& p : tops)
            if (std::abs(p.x() - 50) < 1e-9 && p.y() < 16) {
                QCOMPARE(16 - p.y(), height);
                found = true;
            }
        // Without this the test would pass when no column stands at x = 50, as nothing would have
        // been compared.
        QVERIFY(found);
    }

    void mirrored() {
        std::vector<float> peaks{0.1f, 0.9f, 0.4f, 0.7f};
        const WaveformShape shape{peaks, 8, 8, false, 0.55};
        // A rectangle away from the origin shows that the mirror line is its own middle, y = 40,
        // and not half its height.
        const QRectF rect(10, 20, 80, 40);
        const auto all = points(shape.path(rect));
        const std::size_t half = (all.size() - 1) / 2;
        for (std::size_t i = 0; i < half; ++i) {
            // The outline comes back from right to left, so the partner of point i counts from the
            // end, past the closing point. With 7 points, 0 pairs with 5 and 2 with 3.
            const QPointF top = all[i], bottom = all[all.size() - 2 - i];
            QCOMPARE(bottom.x(), top.x());
            QCOMPARE(bottom.y() - rect.center().y(), rect.center().y() - top.y());
        }
    }

    // The column fill the strip paints with against the painter's antialiased polygon
    // of the same path: device pixels, offsets, a stop on the right, silence.
    void columnsMatchThePainter_data() {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("left");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("right");
        QTest::addColumn<float>("level"); // 0: silence, else the envelope's base level
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QColor>("under");
        const QColor tint(90, 160, 255, 115), dark(30, 30, 34);
        QTest::newRow("pixels on the grid") << 1.0 << 0.0 << 0.0 << 1e9 << 0.3f << tint << dark;
        QTest::newRow("offset by fractions") << 1.0 << 37.3 << 0.25 << 1e9 << 0.3f << tint << dark;
        QTest::newRow("two device pixels a unit") << 2.0 << 10.0 << 0.0 << 1e9 << 0.3f << tint << dark;
        QTest::newRow("stops on the right") << 1.0 << 0.0 << 0.0 << 61.0 << 0.3f << tint << dark;
        QTest::newRow("silence") << 1.0 << 0.0 << 0.0 << 1e9 << 0.0f << tint << dark;
        // The sum of colour and ground lies at the top of the range here, so a channel that
        // wrapped past 255 would show up as a large difference.
        QTest::newRow("white over white")
            << 1.0 << 0.0 << 0.0 << 1e9 << 0.3f << QColor(Qt::white) << QColor(Qt::white);
    }
    void columnsMatchThePainter() {
        QFETCH(double, ratio);
        QFETCH(double, left);
        QFETCH(double, top);
        QFETCH(double, right);
        QFETCH(float, level);
        QFETCH(QColor, colour);
        QFETCH(QColor, under);
        std::vector<float> peaks(400);
        for (std::size_t i = 0; i < peaks.size(); ++i)
            peaks[i] = level > 0 ? level + (1 - level) * std::abs(std::sin(static_cast<double>(i) / 5)) : 0;
        const QPainterPath path = WaveformShape{peaks, 95, 30, true, 1}.path(QRectF(0, 0, 400, 30));
        QImage ours(static_cast<int>(200 * ratio), static_cast<int>(32 * ratio),
                    QImage::Format_ARGB32_Premultiplied);
        ours.fill(under); // what was painted before shows through
        // A deep copy taken after the fill, so both ways of painting start from the same ground.
        QImage theirs = ours.copy();
        // The 15 is the middle of the path's rectangle, which is 30 high; the mirrored half is not
        // passed in.
        WaveformShape::fillColumns(ours, left, top, ratio, tops(path), 15, colour, right);
        {
            QPainter painter(&theirs);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.scale(ratio, ratio);
            // Set after the scale, so the shift counts in the path's units and not in device
            // pixels: the point (left, top) lands on the image's corner at either ratio.
            painter.translate(-left, -top);
            painter.setClipRect(QRectF(left, top, std::max(0.0, right - left), 40));
            painter.fillPath(path, colour);
        }
        int worst = 0;
        int off = 0; // pixels more than 2 levels apart
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = theirs.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                worst = std::max(worst, d);
                off += d > 2 ? 1 : 0;
                // Past the stop nothing is touched at all.
                if (left + (x + 0.5) / ratio > right) QCOMPARE(a, under.rgb());
            }
        // Only edge pixels differ visibly, and none by much.
        const int pixels = ours.width() * ours.height();
        QVERIFY2(worst <= 48, qPrintable(QString::number(worst)));
        // An image of 200 by 32 has 6400 pixels, so fewer than 533 may differ by more than 2
        // levels.
        QVERIFY2(off < pixels / 12, qPrintable(QString::number(off)));
    }

    void loopMarks_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("music");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QList<double>>("marks");
        // A unit is a tenth of a second, so repeats start at 300, 600 and 900; the next, at 1200,
        // is past the width.
        QTest::newRow("30 s under 95 s") << 950.0 << 30.0 << true << QList<double>{300, 600, 900};
        QTest::newRow("looping off") << 950.0 << 30.0 << false << QList<double>{};
        QTest::newRow("longer music") << 950.0 << 120.0 << true << QList<double>{};
        // One unit a second puts the marks 5 apart, below the least distance of 6, and then none
        // are drawn at all.
        QTest::newRow("closer than 6") << 95.0 << 5.0 << true << QList<double>{};
        QTest::newRow("unknown length") << 950.0 << 0.0 << true << QList<double>{};
    }
    void loopMarks() {
        QFETCH(double, width);
        QFETCH(double, music);
        QFETCH(bool, loop);
        QFETCH(QList<double>, marks);
        const auto got = WaveformShape::loopMarks(width, 95, music, loop);
        QCOMPARE(QList<double>(got.begin(), got.end()), marks);
    }
};

QTEST_MAIN(WaveformShapeTest)
#include "WaveformShapeTest.moc"
