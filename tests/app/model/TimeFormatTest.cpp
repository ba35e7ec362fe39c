// SPDX-License-Identifier: GPL-3.0-or-later
#include <clocale>
#include <limits>

#include <QLocale>
#include <QTest>

#include "app/model/TimeFormat.h"

using namespace velmora;

// Checks two functions that turn seconds into text: formatDuration() gives minutes and seconds,
// timecode() gives hours, minutes, seconds and frames. The first rounds to the nearest second, the
// second drops partial frames. Negative, non-finite or oversized input has to give a zero text.
class TimeFormatTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this once before the first test, so both tables run under the changed locales.
    void initTestCase() {
        // The texts must not follow the user's locale, whose decimal and group
        // separators differ from the C locale's.
        QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
        // The C library keeps a locale apart from Qt's; the empty name takes the one set in the
        // environment.
        std::setlocale(LC_ALL, "");
    }

    void formatsDuration_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << "0:00";
        QTest::newRow("rounds down below the half") << 59.4 << "0:59";
        // 59.5 rounds to 60, which must carry into the minutes and not show as 0:60.
        QTest::newRow("half goes away from zero") << 59.5 << "1:00";
        QTest::newRow("minutes and seconds") << 125.0 << "2:05";
        QTest::newRow("an hour stays in minutes") << 3600.0 << "60:00";
        QTest::newRow("long show") << 100.0 * 3600 + 7 << "6000:07";
        // Rounds to zero, and no minus sign may remain.
        QTest::newRow("small overshoot below zero is no time") << -0.4 << "0:00";
        QTest::newRow("negative time left is no time") << -5.0 << "0:00";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0:00";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0:00";
        QTest::newRow("beyond 64 bits") << 1e30 << "0:00";
    }
    void formatsDuration() {
        QFETCH(double, seconds);
        QFETCH(QString, expected);
        QCOMPARE(formatDuration(seconds), expected);
    }

    void formatsTimecode_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("fps");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zero") << 0.0 << 30 << "00:00:00:00";
        QTest::newRow("half a second is 15 frames") << 1.5 << 30 << "00:00:01:15";
        // 0.999 s × 30 is 29.97 frames, cut to 29; rounding would give a frame 30, which does not
        // exist.
        QTest::newRow("partial frames are dropped") << 61.999 << 30 << "00:01:01:29";
        QTest::newRow("hours minutes seconds frames") << 3600.0 + 120 + 5.5 << 30 << "01:02:05:15";
        QTest::newRow("hours are not wrapped at a day") << 100.0 * 3600 << 30 << "100:00:00:00";
        QTest::newRow("negative is zero") << -3.0 << 30 << "00:00:00:00";
        QTest::newRow("not a number is zero")
            << std::numeric_limits<double>::quiet_NaN() << 30 << "00:00:00:00";
        // Half a second at 24 frames per second is 12 frames.
        QTest::newRow("other frame rate") << 2.5 << 24 << "00:00:02:12";
        QTest::newRow("zero fps divides nothing") << 10.0 << 0 << "00:00:00:00";
        QTest::newRow("negative fps") << 10.0 << -30 << "00:00:00:00";
        // The product of seconds and rate does not fit an integer, so the result is zero.
        QTest::newRow("frame count beyond 64 bits") << 1e300 << 30 << "00:00:00:00";
    }
    void formatsTimecode() {
        QFETCH(double, seconds);
        QFETCH(int, fps);
        QFETCH(QString, expected);
        QCOMPARE(timecode(seconds, fps), expected);
    }
};

QTEST_GUILESS_MAIN(TimeFormatTest)
#include "TimeFormatTest.moc"
