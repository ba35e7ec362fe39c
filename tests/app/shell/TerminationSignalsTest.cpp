// SPDX-License-Identifier: GPL-3.0-or-later
#include <csignal>

#include <QTest>

#include "app/shell/TerminationSignals.h"

class TerminationSignalsTest : public QObject {
    Q_OBJECT

  private slots:
    // The signal only wakes the main thread; the action runs there, once per wake-up.
    void signalsBecomeAnEvent_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }

    void signalsBecomeAnEvent() {
        QFETCH(int, signal);
        int calls = 0;
        velmora::TerminationSignals termination([&calls] { ++calls; });
        std::raise(signal);
        std::raise(signal);
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        QTest::qWait(20);
        QCOMPARE(calls, 1);
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "TerminationSignalsTest.moc"
