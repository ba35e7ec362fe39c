// SPDX-License-Identifier: GPL-3.0-or-later
#include <QElapsedTimer>
#include <QStringList>
#include <QTest>

#include "app/model/TimerScheduler.h"

using namespace std::chrono_literals;
using namespace velmora;

// Exercises TimerScheduler against real time on a running Qt event loop: calls are booked with
// after(), then the test spins the loop until they have run or enough time has passed. A call
// lives only as long as its handle, so the tests keep handles in locals that outlast the wait.
class TimerSchedulerTest : public QObject {
    Q_OBJECT

  private slots:
    // Calls run once, in the order they fall due; a dropped handle never runs, and an
    // action may drop its own handle or schedule another call.
    void runsDueCallsAndNeverDroppedOnes() {
        TimerScheduler scheduler;
        QStringList ran;
        Scheduler::Handle late = scheduler.after(40ms, [&] { ran << QStringLiteral("late"); });
        Scheduler::Handle dropped = scheduler.after(10ms, [&] { ran << QStringLiteral("dropped"); });
        // Declared before the call is booked because its action captures both by reference,
        // resetting one and filling the other.
        Scheduler::Handle self;
        Scheduler::Handle chained;
        self = scheduler.after(20ms, [&] {
            ran << QStringLiteral("self");
            self.reset();
            chained = scheduler.after(5ms, [&] { ran << QStringLiteral("chained"); });
        });
        dropped.reset();

        QTRY_COMPARE_WITH_TIMEOUT(ran.size(), 3, 5000);
        // Three calls have run by now; the extra wait gives the dropped one time to show up if it
        // were still pending.
        QTest::qWait(60);
        QCOMPARE(ran,
                 (QStringList{QStringLiteral("self"), QStringLiteral("chained"), QStringLiteral("late")}));
    }

    void waitsAtLeastTheDelay() {
        TimerScheduler scheduler;
        QElapsedTimer elapsed;
        bool ran = false;
        elapsed.start();
        const Scheduler::Handle handle = scheduler.after(50ms, [&] { ran = true; });
        QTRY_VERIFY_WITH_TIMEOUT(ran, 5000);
        // elapsed() counts whole milliseconds, hence the bound 1 ms under the delay.
        QVERIFY(elapsed.elapsed() >= 49);
    }

    void schedulerGoneBeforeTheCall() {
        bool ran = false;
        Scheduler::Handle handle;
        {
            TimerScheduler scheduler;
            // The handle sits outside the block, so it outlives its scheduler.
            handle = scheduler.after(10ms, [&] { ran = true; });
        }
        QTest::qWait(40);
        QVERIFY(!ran);
    }
};

QTEST_GUILESS_MAIN(TimerSchedulerTest)
#include "TimerSchedulerTest.moc"
