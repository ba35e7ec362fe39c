// SPDX-License-Identifier: GPL-3.0-or-later
// Measures one music file after another for the model: its length, then the
// overview peaks, then the detail, each step a job on the thread pool. Starting a
// new file cancels the one before; a run's results reach its handlers on the main
// thread, in that order, only while the run has not been cancelled and its owner
// still wants that file. A failed length or detail ends the run with its error (the
// panels would otherwise wait for the detail for ever); a failed overview is delivered
// as empty.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "app/model/MusicAnalyzer.h"
#include "app/model/Scheduler.h"
#include "engine/audio/Waveform.h"

namespace velmora {

class MusicAnalysis final : public QObject {
  public:
    // Bins of both the overview and the detail.
    static constexpr std::int64_t kWaveformBins = 1200;

    struct Handlers {
        // Asked on the main thread before each delivery and before each further step.
        std::function<bool()> stillWanted;
        std::function<void(double seconds)> length;
        // The length or the detail could not be read: the error's user-facing text. Nothing follows.
        std::function<void(const std::string& error)> failed;
        std::function<void(std::vector<float> peaks)> peaks; // empty when they could not be read
        std::function<void(std::optional<slideengine::Waveform::Detail> detail)> detail;
    };

    // analyzer: none means the engine's. Lives on the main thread.
    explicit MusicAnalysis(std::shared_ptr<MusicAnalyzer> analyzer = {});
    // Cancels the running run; its engine calls finish on their own and are dropped.
    ~MusicAnalysis() override = default;

    // Only local files reach the analyzer: anything else fails at once, on a worker.
    void start(const std::string& url, Handlers handlers);
    // Not waited for: a step already inside the analyzer finishes and is dropped.
    void cancel() { m_task.reset(); }

  private:
    struct Run;
    void measurePeaks(const std::shared_ptr<const Run>& run);
    void measureDetail(const std::shared_ptr<const Run>& run);
    static bool isCurrent(const Run& run);

    std::shared_ptr<MusicAnalyzer> m_analyzer;
    Scheduler::Handle m_task; // the newest run's cancel handle
};

} // namespace velmora
