// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector pages on a 500-slide project: 100 steps of the one-slide duration
// slider, 100 of the batch duration slider with all 500 slides selected, and 40
// characters typed into a text layer's "Nội dung" field. Each step is a mouse move on
// the real slider, or one key press in the real field, with the page shown: the write,
// the model's notifications and the page's refresh, all on the UI thread. The
// baselines are the same writes with no page shown. Median and worst step are
// reported per run; a step over 16 ms would be a visible stall.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include "app/kit/Settings.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/SlideItem.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/BatchInspector.h"
#include "app/ui/SlideInspector.h"
#include "app/ui/SlideTextSection.h"
#include "app/ui/TextLayerEditor.h"
#include "app/ui/ThumbnailCache.h"
#include "bench/HeadlessProject.h"
#include "bench/RatioReporter.h"

using namespace velmora;

namespace {

// This is both the number of timed steps in a pass and the divisor in valueAt and dragThrough, so
// a pass ends at 15 s and at the far end of the slider whatever the count.
constexpr int steps = 100;
// The slider benchmarks fix the slider to this width in pixels, and dragThrough works out its
// mouse positions from the same constant. The two must agree, or the drag would stop short of the
// end or run past it.
constexpr int width = 300;

using bench::projectOf;
using bench::send;
using bench::Services;

// Gathers step times across the iterations of one run. The benchmarks keep it as a local, so a
// repetition starts with an empty list.
struct Steps {
    std::vector<double> ms;
    void report(benchmark::State& state) {
        // Sorting in place puts the median in the middle and the worst step last. With an even
        // count the upper of the two middle values is taken: 100 samples give index 50. An empty
        // list reports 0 for both instead of reading past the end.
        std::sort(ms.begin(), ms.end());
        state.counters["median_step_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
        state.counters["worst_step_ms"] = ms.empty() ? 0 : ms.back();
    }
};

// Steps are numbered from 1 to 100, so the last one reaches the end of the range.
template <class Step> void timeSteps(Steps& steps_, Step step) {
    using Clock = std::chrono::steady_clock;
    for (int i = 1; i <= steps; ++i) {
        const auto start = Clock::now();
        step(i);
        // Inside the timed span on purpose: refreshes and repaints that a write merely posts to
        // the event queue run here, and without this call their cost would be missed or fall into
        // a later step.
        QCoreApplication::processEvents();
        steps_.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
}

// The slider's value at step i of a drag across it (1 to 15 s).
double valueAt(int i) {
    // Before stepping, i = 1 gives 1.14, i = 50 gives 8 and i = 100 gives 15. The 14.0 keeps the
    // division in floating point.
    return ProSlider::stepped(1.0 + 14.0 * i / steps, 0.1);
}

// Press and release lie outside the timed steps, so the samples hold moves alone. The release also
// ends the drag, which lets the next iteration press again at the left end.
void dragThrough(ValueSlider& slider, Steps& steps_) {
    QWidget& knob = *slider.slider();
    send(knob, QEvent::MouseButtonPress, 6);
    // Integer arithmetic over the 288 pixels between two 6-pixel margins: i = 1 gives x = 8, i =
    // 50 gives 150 and i = 100 gives 294, the same point as the release.
    timeSteps(steps_, [&](int i) { send(knob, QEvent::MouseMove, 6 + (i * (width - 12)) / steps); });
    send(knob, QEvent::MouseButtonRelease, width - 6);
}

struct Page {
    // The order of the members matters: settings takes its file path from folder, so folder must
    // be built first, and on destruction settings goes before the directory is removed.
    QTemporaryDir folder;
    Settings settings{folder.filePath(QStringLiteral("settings.ini"))};
    ThumbnailCache thumbnails;
};

void BM_SlideWritesNoInspector(benchmark::State& state) {
    // Declared before the model, and so destroyed after it; the other benchmarks keep the same
    // order.
    Services services;
    auto model = projectOf(services, 500);
    const auto id = model->items()[250].id;
    Steps measured;
    for (auto _ : state)
        timeSteps(measured, [&](int i) {
            // The value is worked out when the lambda is made, within the timed step, and the
            // write then stores a ready number.
            model->update(id, [v = valueAt(i)](SlideItem& item) { item.duration = v; });
        });
    measured.report(state);
}

void BM_SlideSliderWithInspector(benchmark::State& state) {
    Services services;
    auto model = projectOf(services, 500);
    model->select(model->items()[250].id, false, false, false);
    // Declared before the inspector, which is handed its settings and thumbnails, so both outlive
    // it.
    Page page;
    SlideInspector inspector(*model, page.settings, page.thumbnails);
    inspector.resize(340, 900);
    inspector.show();
    inspector.duration()->slider()->setFixedWidth(width);
    // Lets the show and the first layout finish before timing starts; otherwise the first step
    // would pay for them.
    QCoreApplication::processEvents();
    Steps measured;
    for (auto _ : state)
        dragThrough(*inspector.duration(), measured);
    measured.report(state);
}

void BM_BatchWritesNoInspector(benchmark::State& state) {
    Services services;
    auto model = projectOf(services, 500);
    // updateSelected takes no ids, so the selection made here decides which slides the timed
    // writes reach.
    model->selectAll();
    Steps measured;
    for (auto _ : state)
        timeSteps(measured, [&](int i) {
            model->updateSelected([v = valueAt(i)](SlideItem& item) { item.duration = v; });
        });
    measured.report(state);
}

void BM_BatchSliderWithInspector(benchmark::State& state) {
    Services services;
    auto model = projectOf(services, 500);
    model->selectAll();
    Page page;
    SlideInspector inspector(*model, page.settings, page.thumbnails);
    inspector.resize(340, 900);
    inspector.show();
    // With many slides selected the drag goes to the batch page's own duration slider, not the
    // one-slide slider used above.
    inspector.batch()->duration()->slider()->setFixedWidth(width);
    QCoreApplication::processEvents();
    Steps measured;
    for (auto _ : state)
        dragThrough(*inspector.batch()->duration(), measured);
    measured.report(state);
}

// Forty characters of Vietnamese, one key press each.
const QString typed = QStringLiteral("Đà Lạt · Hội An, mùa hoa dã quỳ 2026 ạ!!");

// Slide 250 with one title layer whose text is empty; its id.
slideengine::Uuid withTitleLayer(AppModel& model) {
    // Needs a model of at least 251 slides; the callers build 500. The dereference below also
    // relies on addText returning an id.
    const auto id = model.items()[250].id;
    return *model.addText(slideengine::TextLayer::title(""), id);
}

void BM_TextWritesNoInspector(benchmark::State& state) {
    Services services;
    auto model = projectOf(services, 500);
    const auto slide = model->items()[250].id;
    const auto layer = withTitleLayer(*model);
    Steps measured;
    for (auto _ : state) {
        // Empties the layer outside the timed span, so that an iteration starts from the same
        // state as the one before it.
        model->updateText(slide, layer, [](slideengine::TextLayer& l) { l.text.clear(); });
        using Clock = std::chrono::steady_clock;
        for (qsizetype i = 1; i <= typed.size(); ++i) {
            const auto start = Clock::now();
            // Writes the whole prefix, as a text field would after a key: i = 3 stores "Đà ". The
            // characters all fit in one UTF-16 unit, so left(i) cannot cut one in half. The
            // conversion to UTF-8 is part of the measured time.
            model->updateText(slide, layer,
                              [t = typed.left(i).toStdString()](slideengine::TextLayer& l) { l.text = t; });
            QCoreApplication::processEvents();
            measured.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    measured.report(state);
}

void BM_TypingWithInspector(benchmark::State& state) {
    Services services;
    auto model = projectOf(services, 500);
    const auto slide = model->items()[250].id;
    const auto layer = withTitleLayer(*model);
    // The layer is added and its slide selected before the inspector is built, so the text field
    // fetched below belongs to an existing layer.
    model->select(slide, false, false, false);
    Page page;
    SlideInspector inspector(*model, page.settings, page.thumbnails);
    inspector.resize(340, 1400);
    inspector.show();
    QCoreApplication::processEvents();
    LayerTextField* field = inspector.textSection()->editor()->textField();
    field->setFocus();
    Steps measured;
    for (auto _ : state) {
        model->updateText(slide, layer, [](slideengine::TextLayer& l) { l.text.clear(); });
        // Handles what the clearing posted before the first key is timed.
        QCoreApplication::processEvents();
        using Clock = std::chrono::steady_clock;
        for (QChar c : typed) {
            const auto start = Clock::now();
            // The character travels in the event's text, since letters such as "ộ" have no plain
            // key code here. sendEvent delivers synchronously and takes no ownership, so events on
            // the stack will do.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &release);
            QCoreApplication::processEvents();
            measured.ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    // Checks that the keys really reached the model: timings of a field that ignored them would
    // mean nothing. It runs after the loop and so looks at the text left by the last iteration.
    if (QString::fromStdString(model->items()[250].texts[0].text) != typed)
        state.SkipWithError("the typing was lost");
    measured.report(state);
}

} // namespace

// Benchmarks run by default in the order they are registered, so a baseline comes ahead of the
// page benchmark that it is compared with.
BENCHMARK(BM_TextWritesNoInspector)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_TypingWithInspector)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_SlideWritesNoInspector)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SlideSliderWithInspector)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BatchWritesNoInspector)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_BatchSliderWithInspector)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform when constructed. The final 0 leaves
    // a value already set in the environment alone, so the run can be pointed at a real display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // These names must match the registered function names, so renaming a baseline means changing
    // it here too.
    const std::vector<RatioReporter::Baseline> baselines{
        {"BM_SlideWritesNoInspector", "100 one-slide writes with no page shown"},
        {"BM_BatchWritesNoInspector", "100 writes to 500 selected slides with no page shown"},
        {"BM_TextWritesNoInspector", "40 text-layer writes with no page shown"}};
    RatioReporter reporter(baselines);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
