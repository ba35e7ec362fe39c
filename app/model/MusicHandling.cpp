// SPDX-License-Identifier: GPL-3.0-or-later
// The background music: choosing, setting and removing it, and measuring it.
// Measuring runs as one job per chosen file, in three steps (length, overview
// peaks, detail) on worker threads; each result is stored on the main thread
// only while that file is still the current music and its job was not cancelled.
#include <exception>

#include "app/model/AppModel.h"
#include "app/model/BackgroundTask.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// Bins of both the overview and the detail.
constexpr std::int64_t kWaveformBins = 1200;

const QString kUnreadableMusic = QStringLiteral("Không đọc được file nhạc: ");

std::shared_ptr<MusicAnalyzer> analyzerOf(const ModelEnvironment& environment) {
    if (environment.musicAnalyzer) return environment.musicAnalyzer;
    return std::make_shared<EngineMusicAnalyzer>(); // stateless: one per analysis costs nothing
}

// A worker's answer: the value, or the error's user-facing text.
template <class T> struct Outcome {
    std::optional<T> value;
    std::string error;
};

template <class T, class Call> Outcome<T> attempt(Call call) {
    try {
        return Outcome<T>{call(), {}};
    } catch (const std::exception& error) {
        return Outcome<T>{std::nullopt, error.what()};
    }
}

} // namespace

struct AppModel::MusicRun {
    std::string url;
    BackgroundTask::Flag cancelled;
    std::shared_ptr<MusicAnalyzer> analyzer;
    // Started while an edit state was being applied (undo, redo, opening a document):
    // a failed file is then taken out of that state instead of making an undo step of
    // its own, which would push the same state again, clear the redo steps and keep
    // the person from ever undoing past it.
    bool foldRemoval = false;
};

void AppModel::chooseMusic() {
    ChangeScope scope(*this);
    const auto path = m_env.desktop.chooseFileToOpen(FileKind::music, QStringLiteral("Chọn nhạc nền"));
    if (!path) return;
    setMusic(slideengine::fileUrlFromPath(path->toStdString()));
}

void AppModel::setMusic(std::optional<std::string> url) {
    ChangeScope scope(*this);
    constexpr unsigned editAndPreview = touchesEditState | touchesPreviewKey;
    assign(m_musicURL, url, &AppModel::musicURLChanged, editAndPreview);
    // Cleared also for the same file: choosing it again measures it again.
    assign(m_musicDuration, std::optional<double>{}, &AppModel::musicDurationChanged, touchesPreviewKey);
    assign(m_waveform, std::vector<float>{}, &AppModel::waveformChanged);
    assign(m_musicDetail, std::optional<slideengine::Waveform::Detail>{}, &AppModel::musicDetailChanged);
    m_musicTask.reset(); // cancels the running analysis; it is not waited for
    if (!url) {
        assign(m_fitMusic, false, &AppModel::fitMusicChanged, editAndPreview);
        return;
    }
    startMusicAnalysis(*url);
}

bool AppModel::isCurrent(const MusicRun& run) const {
    return !run.cancelled->load() && m_musicURL == run.url;
}

void AppModel::startMusicAnalysis(const std::string& url) {
    auto task = std::make_unique<BackgroundTask>();
    auto run = std::make_shared<const MusicRun>(
        MusicRun{url, task->flag(), analyzerOf(m_env), m_suppressUndoRecord});
    m_musicTask = std::move(task);
    runInBackground(
        this,
        [run] {
            return attempt<double>([&] {
                // Only local files ever reach the decoder.
                if (!slideengine::localPathFromUrl(run->url))
                    throw std::runtime_error("Không phải file cục bộ: " + run->url);
                return run->analyzer->duration(run->url);
            });
        },
        [this, run](Outcome<double> length) { musicLengthMeasured(run, length.value, length.error); });
}

void AppModel::musicLengthMeasured(const std::shared_ptr<const MusicRun>& run, std::optional<double> seconds,
                                   const std::string& error) {
    if (!isCurrent(*run)) return;
    ChangeScope scope(*this);
    if (!seconds) {
        setStatusMessage(kUnreadableMusic + QString::fromStdString(error));
        // Directly, not through setMusic: fit-to-music keeps its value.
        if (run->foldRemoval) m_suppressUndoRecord = true;
        assign(m_musicURL, std::optional<std::string>{}, &AppModel::musicURLChanged,
               touchesEditState | touchesPreviewKey);
        return;
    }
    setMusicDuration(*seconds);
    runInBackground(
        this,
        [run] {
            // A failure leaves the overview empty; it is not reported.
            return attempt<std::vector<float>>([&] { return run->analyzer->peaks(run->url, kWaveformBins); })
                .value.value_or(std::vector<float>{});
        },
        [this, run](std::vector<float> peaks) { musicPeaksMeasured(run, std::move(peaks)); });
}

void AppModel::musicPeaksMeasured(const std::shared_ptr<const MusicRun>& run, std::vector<float> peaks) {
    if (!isCurrent(*run)) return;
    setWaveform(std::move(peaks));
    runInBackground(
        this,
        [run] {
            const auto cancelled = run->cancelled;
            return attempt<slideengine::Waveform::Detail>([&] {
                       return run->analyzer->detail(run->url, kWaveformBins,
                                                    [cancelled] { return cancelled->load(); });
                   })
                .value;
        },
        [this, run](std::optional<slideengine::Waveform::Detail> detail) {
            if (!isCurrent(*run)) return;
            setMusicDetail(std::move(detail));
        });
}

} // namespace velmora
