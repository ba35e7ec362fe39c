// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main thread goes without turning its event loop while a 200 MiB
// signed update downloads over local HTTPS and installs, against the same loop
// left idle for as long. The counter "longest_stall_ms" is the figure to watch
// (aim: under 16 ms); the ratio compares whole runs.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <random>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

#include "app/update/BuildInfo.h"
#include "app/update/Updater.h"
#include "bench/RatioReporter.h"
#include "tests/app/support/ManualClock.h"
#include "tests/app/update/support/BundleFiles.h"
#include "tests/app/update/support/LocalHttpsServer.h"
#include "tests/app/update/support/Publisher.h"
#include "tests/support/TempDir.h"

using namespace velmora;
using namespace velmora::test;
namespace fs = std::filesystem;

namespace {

// 200 << 20 is 209,715,200 bytes, a multiple of 8, so the 8-byte fill loop below leaves no tail
// unfilled.
constexpr int kPayloadBytes = 200 << 20;

// Holds what the install runs share, built in order: the archive first, then the server that
// serves it, then the release, which needs the server's URL. The server's handler captures `this`,
// so the object must stay at one address.
struct Shared {
    Shared() {
        std::string filler(kPayloadBytes, '\0');
        std::mt19937_64 random(7);
        // Random words barely compress, so the payload keeps its size however the archive is
        // packed; the fixed seed gives the same bytes in every run.
        for (std::size_t i = 0; i + 8 <= filler.size(); i += 8) {
            const auto word = random();
            std::memcpy(filler.data() + i, &word, 8);
        }
        auto items = bundleItems("Velmora", "9.0", testExecutableHead(), buildinfo::bundleIdentifier());
        items.push_back(zipFile("Velmora/share/velmora/payload.bin", std::move(filler)));
        archive = QByteArray::fromStdString(buildZip(items));
        server = std::make_unique<LocalHttpsServer>(
            certificates, [this](const QString&) { return HttpsAnswer{200, archive, {}}; });
        release = publisher.release(archive.toStdString(), "9.0",
                                    server->url(QStringLiteral("/Velmora.zip")).toStdString());
    }

    // Declared before the server, so it is destroyed after it.
    TestCertificates certificates;
    Publisher publisher;
    QByteArray archive;
    std::unique_ptr<LocalHttpsServer> server;
    slideengine::AppRelease release;
};

// Built on the first call, which comes before the timed loop, and reused by the later repetitions.
Shared& shared() {
    static Shared instance;
    return instance;
}

// Turns the event loop until done() holds, with a 1-ms timer measuring the gaps
// between its turns; returns the longest gap in milliseconds.
template <class Done> double longestGap(Done done) {
    QElapsedTimer clock;
    clock.start();
    // Starting from the clock's first reading makes the wait before the first tick count as a gap
    // too.
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        // Ticks at 10 ms and 27 ms give a gap of 17 ms. The timer's own interval is included, so
        // an idle loop reads about 1 ms, not 0.
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start(1);
    // The 1-ms tick keeps waking the loop, so done() is asked again even when nothing else
    // happens.
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    return static_cast<double>(longest) / 1e6;
}

void BM_IdleLoop(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        state.counters["longest_stall_ms"] = longestGap([&] { return elapsed.elapsed() >= 2000; });
    }
}

void BM_DownloadAndInstall(benchmark::State& state) {
    Shared& s = shared();
    for (auto _ : state) {
        state.PauseTiming();
        // A new folder for each iteration, so each install starts from a 0.1.0 bundle.
        TempDir root;
        const fs::path target = root / "apps" / "Velmora";
        writeInstalledBundle(target, "0.1.0");
        QSettings().setValue(QStringLiteral("UpdatePublicKey"), QString::fromStdString(s.publisher.publicKey()));
        ManualClock clock;
        UpdaterTestSeams seams;
        seams.installTarget = target;
        seams.caFile = s.certificates.caFile().toStdString();
        bool relaunched = false;
        // Records the relaunch instead of starting a process; the flag ends the wait below.
        seams.startRelaunch = [&](const fs::path&) {
            relaunched = true;
            return qint64(-1);
        };
        Updater updater(UpdaterEnvironment{clock, clock, {}, [] {}}, seams);
        state.ResumeTiming();

        updater.install(s.release, [] { return true; });
        // Failure ends the wait as well, or a failed update would keep the loop turning forever.
        state.counters["longest_stall_ms"] = longestGap(
            [&] { return relaunched || updater.phase().kind() == UpdatePhase::Kind::failed; });
        if (!relaunched) {
            static std::string failure; // the library may keep the pointer
            failure = updater.phase().text().toStdString();
            state.SkipWithError(failure.c_str());
        }
    }
}

} // namespace

// One iteration per repetition: the counter is assigned, not accumulated, so with more iterations
// just the last one's stall would be reported.
BENCHMARK(BM_IdleLoop)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BM_DownloadAndInstall)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_IdleLoop", "two seconds of the idle event loop");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    QSettings().clear();
    return 0;
}
