// SPDX-License-Identifier: GPL-3.0-or-later
// The autosave writer on its own: where, in what order and how many times it
// stores what it is handed, with a store that records instead of writing.
#include <stdexcept>
#include <thread>

#include <QTest>

#include "app/model/AutosaveWriter.h"
#include "tests/app/support/RecordingAutosaveStore.h"

using namespace velmora;
using velmora::test::RecordingAutosaveStore;

namespace {

// A record told apart by the project file it names.
AutosaveRecord snapshot(int n) {
    AutosaveRecord record;
    record.projectURL = "file:///projects/" + std::to_string(n) + ".velmora";
    return record;
}

QStringList storedProjects(const std::vector<RecordingAutosaveStore::Call>& calls) {
    QStringList names;
    for (const auto& call : calls)
        names << QString::fromStdString(AutosaveRecord::decode(call.bytes).projectURL.value_or("none"))
                     .section(QLatin1Char('/'), -1);
    return names;
}

// Declared after the writer, so a failed check never leaves it waiting on a held store.
struct ReleaseOnExit {
    RecordingAutosaveStore& store;
    ~ReleaseOnExit() { store.release(); }
};

} // namespace

class AutosaveWriterTest : public QObject {
    Q_OBJECT

  private slots:
    // While one write is under way, newer snapshots wait; only the newest of them is
    // stored after it, and every store runs on one thread that is not the caller's.
    void storesInOrderOnItsOwnThreadDroppingSupersededSnapshots() {
        RecordingAutosaveStore store;
        AutosaveWriter writer(store.function());
        writer.finish(); // nothing handed over yet: returns at once

        const ReleaseOnExit release{store};
        store.hold();
        writer.write(snapshot(1));
        QVERIFY(store.waitForCalls(1));
        for (int n = 2; n <= 4; ++n)
            writer.write(snapshot(n)); // returns while the store is busy
        store.release();
        writer.finish();

        const auto calls = store.calls();
        QCOMPARE(storedProjects(calls), (QStringList{"1.velmora", "4.velmora"}));
        QVERIFY(calls[0].thread != std::this_thread::get_id());
        QVERIFY(calls[0].thread == calls[1].thread);

        writer.write(snapshot(5));
        writer.finish();
        QCOMPARE(storedProjects(store.calls()).last(), QStringLiteral("5.velmora"));
    }

    // Destroying the writer (the model going at quit) still stores what waits.
    void destroyingItStoresTheWaitingSnapshot() {
        RecordingAutosaveStore store;
        {
            AutosaveWriter writer(store.function());
            const ReleaseOnExit release{store};
            store.hold();
            writer.write(snapshot(1));
            QVERIFY(store.waitForCalls(1));
            writer.write(snapshot(2));
        } // released, then the writer goes with snapshot 2 still waiting
        QCOMPARE(storedProjects(store.calls()), (QStringList{"1.velmora", "2.velmora"}));
    }

    void aFailedStoreDoesNotStopTheNext_data() {
        QTest::addColumn<bool>("throws");
        QTest::newRow("the store reports an error") << false;
        QTest::newRow("the store throws") << true;
    }
    void aFailedStoreDoesNotStopTheNext() {
        QFETCH(bool, throws);
        RecordingAutosaveStore record;
        bool failing = true;
        AutosaveWriter writer([&](const QByteArray& bytes) -> std::optional<QString> {
            if (failing && throws) throw std::runtime_error("disk gone");
            if (failing) return QStringLiteral("disk full");
            return record.function()(bytes);
        });
        writer.write(snapshot(1));
        writer.finish();
        failing = false;
        writer.write(snapshot(2));
        writer.finish();
        QCOMPARE(storedProjects(record.calls()), QStringList{"2.velmora"});
    }
};

QTEST_GUILESS_MAIN(AutosaveWriterTest)
#include "AutosaveWriterTest.moc"
