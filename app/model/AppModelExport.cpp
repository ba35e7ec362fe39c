// SPDX-License-Identifier: GPL-3.0-or-later
// Export orchestration: the sheet's export with its progress, and the unattended
// export started from the command line.
#include "app/model/AppModel.h"

#include <filesystem>
#include <system_error>

#include <QSaveFile>

#include "engine/util/FileUrl.h"

namespace velmora {

using slideengine::RenderProgress;

namespace {

const QString kBuildingVideo = QStringLiteral("Đang dựng video…");
const QString kAddingMusic = QStringLiteral("Đang ghép nhạc…");
const QString kDone = QStringLiteral("Xong");
const QString kExportErrorPrefix = QStringLiteral("Lỗi xuất video: ");

constexpr int kAutoExportChecks = 600;
constexpr std::chrono::milliseconds kAutoExportPause{100};

// The report must stay one line whatever the message holds.
QString oneLine(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

} // namespace

void AppModel::beginExport() {
    ChangeScope scope(*this);
    if (m_items.empty() || m_isExporting) return;
    m_env.player.pause();
    setExportIncludesMusic(true);
    setExportIncludesLogo(true);
    setShowExport(true);
}

void AppModel::startExport(const std::string& url) {
    ChangeScope scope(*this);
    if (const auto path = slideengine::localPathFromUrl(url)) {
        std::error_code error;
        if (std::filesystem::exists(*path, error)) {
            const QString name = QString::fromStdString(path->filename().string());
            const bool replace =
                m_env.desktop.confirmReplace(QStringLiteral("Thay “") + name + QStringLiteral("”?"),
                                             QStringLiteral("Thư mục đã có file cùng tên."));
            if (!replace) return;
        }
    }
    exportTo(url, true);
    setShowExport(false);
}

void AppModel::exportTo(const std::string& url, bool revealWhenDone, std::function<void(bool)> onFinish) {
    ChangeScope scope(*this);
    if (m_items.empty() || m_isExporting) {
        if (onFinish) onFinish(false);
        return;
    }
    m_env.player.pause();

    // A destination that is not a plain local file path would be replaced by the
    // driver's final rename; refuse it before anything runs.
    const auto destination = slideengine::localPathFromUrl(url);
    std::error_code statusError;
    if (!destination || std::filesystem::is_directory(*destination, statusError)) {
        const QString shown =
            destination ? QString::fromStdString(destination->string()) : QString::fromStdString(url);
        setStatusMessage(kExportErrorPrefix +
                         (destination ? QStringLiteral("đích xuất là một thư mục: ")
                                      : QStringLiteral("đích xuất không phải file trên máy: ")) +
                         shown);
        if (onFinish) onFinish(false);
        return;
    }

    slideengine::Project project = makeProject(exportSettings());
    if (!m_exportIncludesMusic) project.music.reset();
    if (!m_exportIncludesLogo) project.logo.reset();

    const std::filesystem::path target = *destination;
    const bool started = m_exportJob.start(
        std::move(project), target, [this](const RenderProgress& report) { updateExport(report); },
        [this, target, revealWhenDone, onFinish](ExportJob::Outcome outcome, const QString& error) {
            ChangeScope scope(*this);
            const bool ok = outcome == ExportJob::Outcome::written;
            if (ok && revealWhenDone)
                m_env.desktop.revealInFileViewer(QString::fromStdString(target.string()));
            if (outcome == ExportJob::Outcome::failed) setStatusMessage(kExportErrorPrefix + error);
            setIsExporting(false);
            if (onFinish) onFinish(ok);
        });
    if (!started) { // the job runs one already, which isExporting should have excluded
        if (onFinish) onFinish(false);
        return;
    }
    setIsExporting(true);
    setExportURL(url);
    setExportProgress(std::nullopt);
    setExportPhase(kBuildingVideo);
}

void AppModel::updateExport(const RenderProgress& progress) {
    ChangeScope scope(*this);
    switch (progress.phase) {
    case RenderProgress::Phase::video:
        setExportProgress(progress);
        setExportPhase(kBuildingVideo);
        break;
    case RenderProgress::Phase::audio:
        setExportPhase(kAddingMusic);
        break;
    case RenderProgress::Phase::done:
        setExportPhase(kDone);
        break;
    }
}

bool AppModel::readyForAutoExport() const {
    if (m_items.empty() || m_isLoadingBrowser) return false;
    // Until the music is measured it is not known to be readable, and a fit-to-music
    // project would be exported unfitted. An unreadable file is removed by its
    // analysis with a message, which ends the wait too.
    if (m_musicURL && !m_musicDuration) return false;
    return true;
}

void AppModel::autoExport(const std::string& url) {
    waitForAutoExport(url, kAutoExportChecks);
}

void AppModel::waitForAutoExport(const std::string& url, int checksLeft) {
    // A message means a launch step failed (a folder, music or project that could not
    // be read): exporting without it would report success for a video the person
    // did not ask for.
    if (!m_statusMessage && !readyForAutoExport() && checksLeft > 0) {
        m_autoExportWait = m_env.scheduler.after(
            kAutoExportPause, [this, url, checksLeft] { waitForAutoExport(url, checksLeft - 1); });
        return;
    }
    m_autoExportWait.reset();

    const Clock::TimePoint start = m_env.clock.now();
    auto report = [this, url, start](bool ok) {
        QString line = ok ? QStringLiteral("OK")
                          : QStringLiteral("FAIL ") + oneLine(m_statusMessage.value_or(QString()));
        const double seconds = std::chrono::duration<double>(m_env.clock.now() - start).count();
        // Figures are written with a point whatever the user's locale.
        line += QStringLiteral(" %1s %2 slides\n")
                    .arg(QString::number(seconds, 'f', 1))
                    .arg(static_cast<qlonglong>(m_items.size()));

        if (const auto path = slideengine::localPathFromUrl(url)) {
            QSaveFile file(QString::fromStdString(path->string() + ".log"));
            if (file.open(QIODevice::WriteOnly)) {
                file.write(line.toUtf8());
                file.commit(); // a report that cannot be written is not worth failing for
            }
        }
        m_env.desktop.quit(ok ? 0 : 1);
    };
    if (m_statusMessage) {
        report(false);
        return;
    }
    exportTo(url, false, report);
}

} // namespace velmora
