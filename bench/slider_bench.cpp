// SPDX-License-Identifier: GPL-3.0-or-later
// A duration slider bound to the model of a 500-slide project, dragged through 100
// positions: each move writes the model, which compares the whole edit state for its
// undo history, and the slider shows the value that comes back. The baseline is the
// same drag on a slider bound to nothing. The longest move (the event and the work it
// queues) is reported too: a move above 16 ms would be a visible stall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QMouseEvent>

#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/SlideItem.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "bench/HeadlessProject.h"
#include "bench/RatioReporter.h"

using namespace velmora;

namespace {

constexpr int moves = 100;
constexpr int width = 300;

using bench::projectOf;
using bench::send;
using bench::Services;

// One drag of `moves` steps; returns the longest step in milliseconds.
double drag(ValueSlider& slider) {
    using Clock = std::chrono::steady_clock;
    QWidget& knob = *slider.slider();
    double longest = 0;
    send(knob, QEvent::MouseButtonPress, 6);
    for (int i = 1; i <= moves; ++i) {
        const auto start = Clock::now();
        send(knob, QEvent::MouseMove, 6 + (i * (width - 12)) / moves);
        QCoreApplication::processEvents();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    send(knob, QEvent::MouseButtonRelease, width - 6);
    return longest;
}

std::unique_ptr<ValueSlider> durationSlider() {
    auto slider = std::make_unique<ValueSlider>(1.5, 10, 0.1, QStringLiteral("s"), 1);
    slider->slider()->setFixedWidth(width);
    return slider;
}

void BM_DragUnbound(benchmark::State& state) {
    auto slider = durationSlider();
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, drag(*slider));
    state.counters["longest_move_ms"] = longest;
}

void BM_DragBoundTo500Slides(benchmark::State& state) {
    Services services;
    auto model = projectOf(services, 500);
    auto slider = durationSlider();
    QObject::connect(slider.get(), &ValueSlider::valueEdited, model.get(), &AppModel::setSlideDuration);
    QObject::connect(model.get(), &AppModel::slideDurationChanged, slider.get(),
                     [&] { slider->setValue(model->slideDuration()); });
    double longest = 0;
    for (auto _ : state)
        longest = std::max(longest, drag(*slider));
    state.counters["longest_move_ms"] = longest;
}

} // namespace

BENCHMARK(BM_DragUnbound)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DragBoundTo500Slides)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter("BM_DragUnbound", "a drag of 100 moves bound to nothing");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
