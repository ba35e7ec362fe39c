// SPDX-License-Identifier: GPL-3.0-or-later
// One export at a time for the model: runs the engine's export driver, which
// blocks until the file is written, on a thread of its own, and brings its
// progress and its end back to the main thread as queued calls.
//
// Threads: every member is called on the main thread, the one the job lives on.
// The export thread only runs the driver and posts; the driver's cancel() may be
// called from anywhere. Reports still queued when the job is destroyed are dropped.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include <QObject>
#include <QString>

#include "engine/model/Project.h"
#include "engine/render/RenderProgress.h"

namespace slideengine {
class SlideshowRenderer;
}

namespace velmora {

class ExportJob final : public QObject {
  public:
    enum class Outcome { written, cancelled, failed };
    using Progress = std::function<void(const slideengine::RenderProgress&)>;
    // error: the failure's user-facing text; empty unless the outcome is failed.
    using Finished = std::function<void(Outcome outcome, const QString& error)>;

    ExportJob();
    // Cancels a running export and waits for its thread, which the driver lets go
    // at its next check of the flag.
    ~ExportJob() override;
    ExportJob(const ExportJob&) = delete;
    ExportJob& operator=(const ExportJob&) = delete;

    // Starts writing project to destination. Refused (false, nothing called) while an
    // export runs. progress gets every report, then finished runs once; the driver is
    // let go just before finished, so renderer() is null inside it.
    bool start(slideengine::Project project, const std::filesystem::path& destination, Progress progress,
               Finished finished);
    bool isRunning() const { return m_renderer != nullptr; }
    // The running export's driver, for a progress view to cancel; null when none runs.
    slideengine::SlideshowRenderer* renderer() const { return m_renderer.get(); }
    void cancel();

  private:
    std::shared_ptr<slideengine::SlideshowRenderer> m_renderer;
    // Joined before the next export starts and when the job goes.
    std::thread m_thread;
};

} // namespace velmora
