// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/MusicAnalysis.h"

#include <exception>

#include "app/model/BackgroundTask.h"
#include "engine/FailureText.h"
#include "engine/media/MediaError.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// A worker's answer: the value, or the error's user-facing text.
template <class T> struct Outcome {
    // Empty means the call failed, and only then does error hold a text.
    std::optional<T> value;
    std::string error;
};

// file: the music's path, named in the text when the error does not name its own.
template <class T, class Call> Outcome<T> attempt(Call call, const std::string& file = {}) {
    // Errors become values on the worker, so the handler that receives the outcome can report them
    // without catching anything.
    try {
        return Outcome<T>{call(), {}};
    } catch (const std::exception& error) {
        return Outcome<T>{std::nullopt, slideengine::failureText(error, file)};
    }
}

} // namespace

// What one start() needs through all its stages. The stages share it as const, so a later start()
// builds its own and cannot change the URL or handlers of work still under way.
struct MusicAnalysis::Run {
    std::string url;
    BackgroundTask::Flag cancelled;
    std::shared_ptr<MusicAnalyzer> analyzer;
    Handlers handlers;
};

MusicAnalysis::MusicAnalysis(std::shared_ptr<MusicAnalyzer> analyzer)
    // Stateless: one per model costs nothing.
    : m_analyzer(analyzer ? std::move(analyzer) : std::make_shared<EngineMusicAnalyzer>()) {}

// A run stops counting once its flag is set or its owner no longer wants it; without a stillWanted
// handler, the flag alone decides.
bool MusicAnalysis::isCurrent(const Run& run) {
    return !run.cancelled->load() && (!run.handlers.stillWanted || run.handlers.stillWanted());
}

// Measures in three stages, length, peaks and detail, each started from the previous one's
// completion. The cheap answers can therefore be shown before the detail is ready.
void MusicAnalysis::start(const std::string& url, Handlers handlers) {
    auto task = std::make_unique<BackgroundTask>();
    // The flag is read before the task is moved into m_task on the next line; afterwards the local
    // pointer is null.
    auto run = std::make_shared<const Run>(Run{url, task->flag(), m_analyzer, std::move(handlers)});
    m_task = std::move(task); // cancels the run before
    runInBackground(
        this,
        [run] {
            const auto path = slideengine::localPathFromUrl(run->url);
            return attempt<double>(
                [&] {
                    // Thrown inside attempt(), so a URL that is no local file takes the same route
                    // to the failed handler as an unreadable one.
                    if (!path)
                        throw slideengine::MediaError("not a local file URL: " + run->url,
                                                      slideengine::FailureReason::notLocalFile, run->url);
                    return run->analyzer->duration(run->url);
                },
                path ? path->string() : run->url);
        },
        [this, run](Outcome<double> length) {
            if (!isCurrent(*run)) return;
            // A failed length ends the run: the failure is reported once, and neither peaks nor
            // detail is tried.
            if (!length.value) {
                if (run->handlers.failed) run->handlers.failed(length.error);
                return;
            }
            if (run->handlers.length) run->handlers.length(*length.value);
            // Asked again because the length handler may itself have started another file or made
            // this one unwanted; going on would then measure for nobody.
            if (isCurrent(*run)) measurePeaks(run);
        });
}

void MusicAnalysis::measurePeaks(const std::shared_ptr<const Run>& run) {
    runInBackground(
        this,
        [run] {
            // A failure here is not reported. The handler gets an empty list and the run goes on
            // to the detail stage, which does report its errors.
            return attempt<std::vector<float>>([&] { return run->analyzer->peaks(run->url, kWaveformBins); })
                .value.value_or(std::vector<float>{});
        },
        [this, run](std::vector<float> peaks) {
            if (!isCurrent(*run)) return;
            if (run->handlers.peaks) run->handlers.peaks(std::move(peaks));
            if (isCurrent(*run)) measureDetail(run);
        });
}

void MusicAnalysis::measureDetail(const std::shared_ptr<const Run>& run) {
    runInBackground(
        this,
        [run] {
            // The only stage that hands the flag to the analyzer, so it can be abandoned midway;
            // the earlier two run to their end and have their results dropped.
            const auto cancelled = run->cancelled;
            const auto path = slideengine::localPathFromUrl(run->url);
            return attempt<slideengine::Waveform::Detail>(
                [&] {
                    return run->analyzer->detail(run->url, kWaveformBins,
                                                 [cancelled] { return cancelled->load(); });
                },
                path ? path->string() : run->url);
        },
        [run](Outcome<slideengine::Waveform::Detail> detail) {
            // A cancelled run is no longer current, so its failure stays silent.
            if (!isCurrent(*run)) return;
            // The length and peaks already delivered stand; a failure here adds only its text.
            if (!detail.value) {
                if (run->handlers.failed) run->handlers.failed(detail.error);
                return;
            }
            // The handler is given the optional itself, which holds a value at this point.
            if (run->handlers.detail) run->handlers.detail(std::move(detail.value));
        });
}

} // namespace velmora
