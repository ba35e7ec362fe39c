// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/model/ExportJob.h"

#include <cstdio>
#include <exception>

#include <QMetaObject>

#include "engine/FailureText.h"
#include "engine/SlideEngineError.h"
#include "engine/SlideshowRenderer.h"

namespace velmora {

using slideengine::RenderProgress;
using slideengine::SlideEngineError;
using slideengine::SlideshowRenderer;

ExportJob::ExportJob() = default;

// The export thread captures this object, so it must end before the members go. The join blocks
// the main thread until the driver has stopped.
ExportJob::~ExportJob() {
    cancel();
    if (m_thread.joinable()) m_thread.join();
}

void ExportJob::cancel() {
    if (m_renderer) m_renderer->cancel();
}

bool ExportJob::start(slideengine::Project project, const std::filesystem::path& destination,
                      Progress progress, Finished finished) {
    // The driver pointer doubles as the running flag. It is cleared by the queued end call, so a
    // new export is refused until that call has run, even if the file is already written.
    if (m_renderer) return false;
    // The last thread has posted its end already; it is only leaving.
    if (m_thread.joinable()) m_thread.join();
    auto renderer = std::make_shared<SlideshowRenderer>(std::move(project));
    // Shared between the job, the thread and the queued end call, so the driver stays alive for
    // each of them whichever lets go first.
    m_renderer = renderer;
    // Shared so that each report queues a pointer rather than a copy of the callback.
    auto onProgress = std::make_shared<const Progress>(std::move(progress));
    // The thread only touches the driver and posts to this object, which outlives it.
    m_thread =
        std::thread([this, renderer, destination, onProgress, finished = std::move(finished)]() mutable {
            Outcome outcome = Outcome::written;
            QString error;
            try {
                // Reports and the end are posted from the export to the same object, and Qt
                // delivers such calls in order.
                renderer->render(destination, [this, onProgress](const RenderProgress& report) {
                    QMetaObject::invokeMethod(
                        this,
                        [onProgress, report] {
                            if (*onProgress) (*onProgress)(report);
                        },
                        Qt::QueuedConnection);
                });
            } catch (const SlideEngineError& failure) {
                // The driver signals cancelling by throwing as well; only the kind separates it
                // from a failure, and its error text stays empty.
                outcome = failure.kind() == SlideEngineError::Kind::cancelled ? Outcome::cancelled
                                                                              : Outcome::failed;
                if (outcome == Outcome::failed) error = QString::fromStdString(slideengine::failureText(failure));
            } catch (const std::exception& failure) {
                // Only the log gets the text of an error the mapping has no words for.
                std::fprintf(stderr, "[export] %s\n", failure.what());
                outcome = Outcome::failed;
                error = QString::fromStdString(slideengine::failureText(failure));
            }
            QMetaObject::invokeMethod(
                this,
                [this, renderer, outcome, error, finished = std::move(finished)] {
                    // Let go before finished runs, so finished may itself call start(). The
                    // comparison keeps this call from releasing a driver other than its own.
                    if (m_renderer == renderer) m_renderer.reset();
                    if (finished) finished(outcome, error);
                },
                Qt::QueuedConnection);
        });
    return true;
}

} // namespace velmora
