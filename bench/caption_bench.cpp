// SPDX-License-Identifier: GPL-3.0-or-later
// The longest stall of the main thread while a caption request runs: the panel's
// logic asks for lines for a 12-megapixel photo (decoded, reduced, faces and
// labels off the main thread) from a stub model server on 127.0.0.1 that answers
// after 1 s. The baseline is the same event loop idling for as long, so the
// ratio is what the request adds to the loop's own jitter. Each iteration's
// "time" is its longest gap between two ticks of a 1 ms timer.
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <stdexcept>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTimer>

#include <nlohmann/json.hpp>

#include "app/captions/SuggestTextModel.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"
#include "tests/net/LocalHttpServer.h"

namespace {

using namespace std::chrono_literals;
using velmora::test::HttpAnswer;
using velmora::test::HttpRequestSeen;

constexpr auto kAnswerDelay = 1000ms;

std::string answerBody() {
    const nlohmann::json content = {{"lines", {"Một ngày đẹp", "Bên nhau", "Nắng vàng", "Mãi mãi"}}};
    const nlohmann::json reply = {
        {"choices", {{{"message", {{"role", "assistant"}, {"content", content.dump()}}}}}}};
    return reply.dump();
}

// 4000 x 3000 with sky, ground and detail, as JPEG.
std::string makePhoto(const std::filesystem::path& path) {
    QImage photo(4000, 3000, QImage::Format_RGB32);
    QPainter painter(&photo);
    QLinearGradient sky(0, 0, 0, 1500);
    sky.setColorAt(0, QColor(40, 110, 220));
    sky.setColorAt(1, QColor(240, 150, 60));
    painter.fillRect(0, 0, 4000, 1500, sky);
    painter.fillRect(0, 1500, 4000, 1500, QColor(50, 140, 60));
    for (int x = 0; x < 4000; x += 37)
        painter.fillRect(x, 1500 + (x * 7) % 1400, 20, 60, QColor(200, 190, 170));
    painter.end();
    if (!photo.save(QString::fromStdString(path.string()), "JPEG", 90))
        throw std::runtime_error("cannot write the benchmark photo");
    return slideengine::fileUrlFromPath(path);
}

struct Fixture {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "velmora-caption-bench";
    std::string photo;
    velmora::test::LocalHttpServer stub{[body = answerBody()](const HttpRequestSeen&) {
        return HttpAnswer{.status = 200, .body = body, .headers = {}, .delay = kAnswerDelay, .silent = false};
    }};
    velmora::SystemClock clock;
    velmora::TimerScheduler scheduler;
    velmora::HeadlessDesktop desktop;
    velmora::NoPreviewPlayer player;
    velmora::AppModel model{velmora::ModelEnvironment{desktop, clock, scheduler, player}};
    std::unique_ptr<QSettings> settings;

    Fixture() {
        std::filesystem::create_directories(dir);
        photo = makePhoto(dir / "photo-12mp.jpg");
        settings = std::make_unique<QSettings>(QString::fromStdString((dir / "Velmora.conf").string()),
                                               QSettings::IniFormat);
        settings->setValue(velmora::CaptionSettings::endpointKey(), QString::fromStdString(stub.url("/v1")));
        settings->sync();
        model.setItems({velmora::SlideItem::make(*slideengine::ImageLoader::info(photo))});
    }
    ~Fixture() { std::filesystem::remove_all(dir); }
};

// Made in main, after the application object and before the benchmarks.
Fixture* g_fixture = nullptr;
Fixture& fixture() {
    return *g_fixture;
}

// Runs the main thread's event loop until done() or the limit, and returns the
// longest gap between two ticks of a 1 ms timer.
template <class Done> double longestStallSeconds(Done done, std::chrono::milliseconds limit) {
    QElapsedTimer sinceTick;
    QElapsedTimer total;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, sinceTick.nsecsElapsed());
        sinceTick.restart();
    });
    ticker.start(1);
    total.start();
    sinceTick.start();
    while (!done() && total.elapsed() < limit.count())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    longest = std::max(longest, sinceTick.nsecsElapsed());
    return static_cast<double>(longest) * 1e-9;
}

void BM_IdleEventLoop(benchmark::State& state) {
    for (auto _ : state) {
        QElapsedTimer elapsed;
        elapsed.start();
        state.SetIterationTime(longestStallSeconds([&] { return elapsed.elapsed() >= 1200; }, 2000ms));
    }
}

void BM_SuggestFor12MegapixelPhoto(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        velmora::SuggestTextModel panel(f.model, *f.settings, f.model.items().front(), {});
        QElapsedTimer elapsed;
        elapsed.start();
        panel.press();
        const double stall = longestStallSeconds([&] { return !panel.isLoading(); }, 30000ms);
        if (panel.lines().size() != 4) state.SkipWithError("the request did not bring four lines");
        state.counters["request_s"] = elapsed.elapsed() / 1000.0;
        state.SetIterationTime(stall);
    }
}

// The photo's description alone, off the main thread as the request does it.
void BM_DescribeOnItsThread(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(velmora::TextSuggester::describe(f.photo));
}

BENCHMARK(BM_IdleEventLoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_SuggestFor12MegapixelPhoto)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_DescribeOnItsThread)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    g_fixture = &f;
    RatioReporter reporter("BM_IdleEventLoop", "the idle event loop's longest stall");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
