// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline strip on a 500-slide project with looping music, its thumbnails all in
// the cache, in a 1480-pixel-wide panel: a full repaint of the viewport, a scroll from
// the first card to the last in wheel steps (each step repainted), a selection jump
// from the first slide to the last with its eased scroll, and moving one slide (the
// model's move, the relayout and the repaint). All on the UI thread, each step timed
// on its own; a step over 16 ms would be a visible stall.
//
// Baselines from the same run: the same viewport painted as bare rectangles at the
// strip's own item positions, and the project assembly with its timeline alone
// (what every relayout has to do anyway).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/MusicAnalyzer.h"
#include "app/model/SlideItem.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/ThumbnailCache.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/TimelineStrip.h"
#include "bench/RatioReporter.h"
#include "engine/model/Timeline.h"

using namespace velmora;
using Steady = std::chrono::steady_clock;
using slideengine::Uuid;

namespace {

constexpr int slides = 500;
constexpr int panelWidth = 1480;
constexpr double musicSeconds = 95;

// Music measured at once: 95 s with a busy envelope, shorter than the show, so it loops.
class FixedMusic final : public MusicAnalyzer {
  public:
    double duration(const std::string&) override { return musicSeconds; }
    std::vector<float> peaks(const std::string&, std::int64_t count) override {
        std::vector<float> out(static_cast<std::size_t>(count));
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = static_cast<float>(0.3 + 0.7 * std::abs(std::sin(static_cast<double>(i) / 7)));
        return out;
    }
    slideengine::Waveform::Detail detail(const std::string&, std::int64_t,
                                         const std::function<bool()>&) override {
        return {};
    }
};

std::string urlOf(int i) {
    return "file:///photos/" + std::to_string(i) + ".jpg";
}

struct Fixture {
    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    NoPreviewPlayer player;
    std::unique_ptr<AppModel> model;
    // Every request is already cached; a miss would draw a grey frame.
    ThumbnailCache cache{[](const std::string&, int) { return QImage(); }, 1};
    std::unique_ptr<TimelinePanel> panel;

    Fixture() {
        ModelEnvironment environment{desktop, clock, scheduler, player};
        environment.musicAnalyzer = std::make_shared<FixedMusic>();
        model = std::make_unique<AppModel>(environment);
        model->setAutosaveEnabled(false);
        std::vector<SlideItem> items;
        QImage thumbnail(256, 144, QImage::Format_RGB32);
        for (int i = 0; i < slides; ++i) {
            slideengine::ImageInfo info;
            info.url = urlOf(i);
            info.pixelSize = {4000, 3000};
            items.push_back(SlideItem::make(info));
            if (i % 7 == 0) items.back().texts.resize(1);
            if (i % 5 == 0) items.back().duration = 3.5;
            thumbnail.fill(QColor::fromHsv(i * 37 % 360, 120, 200));
            cache.insert(info.url, ThumbnailCache::servingSize, thumbnail.copy());
        }
        model->setItems(std::move(items));
        model->setMusic("file:///music/song.wav");
        while (!model->musicDuration() || model->waveform().empty()) {
            QThreadPool::globalInstance()->waitForDone();
            QCoreApplication::processEvents();
        }
        panel = std::make_unique<TimelinePanel>(*model, cache);
        panel->resize(panelWidth, 300);
        panel->show();
        settle();
    }
    ~Fixture() {
        panel.reset();
        QThreadPool::globalInstance()->waitForDone();
    }

    TimelineStrip& strip() { return *panel->strip(); }
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            strip().viewport()->repaint();
        }
    }
};

struct Steps {
    std::vector<double> ms;
    double total = 0;
    void add(Steady::time_point start) {
        const double step = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        ms.push_back(step);
        total += step;
    }
    void report(benchmark::State& state) {
        std::sort(ms.begin(), ms.end());
        state.counters["median_step_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
        state.counters["worst_step_ms"] = ms.empty() ? 0 : ms.back();
        state.counters["steps"] = static_cast<double>(ms.size());
    }
};

// The viewport's items as bare rectangles at the strip's own positions.
class BareStrip final : public QWidget {
  public:
    explicit BareStrip(const TimelineStrip& strip) : m_strip(strip) { setAttribute(Qt::WA_OpaquePaintEvent); }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.fillRect(event->rect(), Theme::well);
        const QPointF offset(m_strip.horizontalScrollBar()->value(), 0);
        const QRectF exposed = QRectF(event->rect()).translated(offset);
        painter.translate(-offset);
        for (const auto& card : m_strip.cards()) {
            if (card.rect.left() > exposed.right()) break;
            if (card.rect.intersects(exposed)) painter.fillRect(card.rect, Theme::control);
            if (card.tile && card.tile->intersects(exposed)) painter.fillRect(*card.tile, Theme::card);
        }
        painter.fillRect(m_strip.soundtrackRect().intersected(exposed), Theme::card);
    }

  private:
    const TimelineStrip& m_strip;
};

void BM_BareRepaint(benchmark::State& state) {
    Fixture fixture;
    BareStrip bare(fixture.strip());
    bare.resize(fixture.strip().viewport()->size());
    bare.show();
    QCoreApplication::processEvents();
    for (auto _ : state)
        bare.repaint();
}

void BM_ProjectAndTimeline(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        const slideengine::Project project = fixture.model->makeProject();
        const slideengine::Timeline timeline(project.slides);
        benchmark::DoNotOptimize(timeline.totalDuration());
    }
}

void BM_FullRepaint(benchmark::State& state) {
    Fixture fixture;
    fixture.strip().horizontalScrollBar()->setValue(fixture.strip().horizontalScrollBar()->maximum() / 2);
    fixture.settle();
    for (auto _ : state)
        fixture.strip().viewport()->repaint();
}

void BM_ScrollStartToEnd(benchmark::State& state) {
    Fixture fixture;
    QScrollBar* bar = fixture.strip().horizontalScrollBar();
    Steps steps;
    for (auto _ : state) {
        state.PauseTiming();
        bar->setValue(0);
        fixture.settle();
        state.ResumeTiming();
        // Wheel-sized steps of 120 pixels, each painted before the next.
        for (int x = 120; x <= bar->maximum() + 119; x += 120) {
            const auto start = Steady::now();
            bar->setValue(std::min(x, bar->maximum()));
            fixture.strip().viewport()->repaint();
            QCoreApplication::processEvents();
            steps.add(start);
        }
    }
    steps.report(state);
}

// The selection jumps between the first and the last slide; the strip eases there
// (0.2 s). Timed is the UI thread's work only: the select with its repaints, then
// each animation frame, not the idle waits between frames. A step is a frame that
// moved the row: waking up with nothing to draw is no frame.
void BM_SelectionJump(benchmark::State& state) {
    Fixture fixture;
    QScrollBar* bar = fixture.strip().horizontalScrollBar();
    Steps steps;
    bool toEnd = true;
    for (auto _ : state) {
        const Uuid id = fixture.model->items()[toEnd ? slides - 1 : 0].id;
        toEnd = !toEnd;
        auto start = Steady::now();
        fixture.model->select(id, true, false, false);
        QCoreApplication::processEvents();
        fixture.strip().viewport()->repaint();
        steps.add(start);
        const int target = fixture.strip().scrollTarget();
        while (bar->value() != target) {
            state.PauseTiming();
            for (const int before = bar->value(); bar->value() == before;)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            state.ResumeTiming();
            start = Steady::now();
            fixture.strip().viewport()->repaint();
            QCoreApplication::processEvents();
            steps.add(start);
        }
    }
    steps.report(state);
}

void BM_MoveOneSlide(benchmark::State& state) {
    Fixture fixture;
    Steps steps;
    int from = 10;
    for (auto _ : state) {
        const auto& items = fixture.model->items();
        const Uuid id = items[from].id;
        const Uuid before = items[from + 200].id;
        from = from == 10 ? 209 : 10; // there and back
        const auto start = Steady::now();
        fixture.model->move(id, before);
        QCoreApplication::processEvents();
        fixture.strip().viewport()->repaint();
        steps.add(start);
    }
    steps.report(state);
}

// The worst step over all repetitions, beside their median.
double largest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

} // namespace

BENCHMARK(BM_BareRepaint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ProjectAndTimeline)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_ScrollStartToEnd)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SelectionJump)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Repetitions(3)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_MoveOneSlide)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ComputeStatistics("max", largest)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    Theme::applyTo(application);
    benchmark::Initialize(&argc, argv);
    const std::vector<RatioReporter::Baseline> baselines{
        {"BM_BareRepaint", "the viewport painted as bare rectangles"},
        {"BM_ProjectAndTimeline", "makeProject and its Timeline alone"}};
    RatioReporter reporter(baselines);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
