// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Launch.h"

#include <QDir>
#include <QFileInfo>

#include "app/model/AppModel.h"
#include "engine/media/FailureReason.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// A path as given on the command line, relative ones taken from the working folder.
QString absolutePath(const QString& path) {
    return QFileInfo(path).isAbsolute() ? path : QDir::current().absoluteFilePath(path);
}

std::string fileUrl(const QString& path) {
    return slideengine::fileUrlFromPath(absolutePath(path).toStdString());
}

} // namespace

QString missingLaunchPaths(const LaunchArguments& arguments) {
    QStringList lines;
    for (const auto& step : arguments.steps) {
        const QFileInfo file(absolutePath(step.path));
        switch (step.action) {
        case LaunchArguments::Action::folder:
            if (!file.isDir()) lines << QStringLiteral("Không tìm thấy thư mục ảnh: ") + file.filePath();
            break;
        case LaunchArguments::Action::music:
            // Worded as when the music is chosen in the window: the path, then why.
            if (!file.isFile()) {
                const auto reason = slideengine::unreadableFileReason(file.filePath().toStdString());
                lines << QStringLiteral("Không đọc được file nhạc: ") + file.filePath() + QStringLiteral(" (") +
                             QString::fromUtf8(slideengine::reasonText(reason.value_or(
                                 slideengine::FailureReason::notFound))) +
                             QStringLiteral(")");
            }
            break;
        case LaunchArguments::Action::project:
            if (!file.isFile()) lines << QStringLiteral("Không tìm thấy file project: ") + file.filePath();
            break;
        case LaunchArguments::Action::autoExport:
            break; // the export writes it
        }
    }
    return lines.join(QLatin1Char('\n'));
}

void applyLaunchArguments(AppModel& model, const LaunchArguments& arguments) {
    std::vector<std::string> none;
    applyLaunchArguments(model, arguments, none);
}

void applyLaunchArguments(AppModel& model, const LaunchArguments& arguments,
                          std::vector<std::string>& pendingProjects) {
    // Arguments and the autosave apply only to an empty model.
    if (model.browserFolder() || !model.items().empty()) return;
    if (arguments.disableAutosave) model.setAutosaveEnabled(false);
    if (!pendingProjects.empty()) {
        const std::string first = pendingProjects.front();
        pendingProjects.clear();
        model.openProject(first);
        return;
    }
    if (arguments.restoreAutosave) model.restoreAutosave();
    // Started anyway, a missing folder would only show as an empty list, and an
    // unattended export would wait its full minute for photos that never come.
    if (const QString missing = missingLaunchPaths(arguments); !missing.isEmpty()) {
        model.setStatusMessage(missing);
        for (const auto& step : arguments.steps)
            if (step.action == LaunchArguments::Action::autoExport) model.autoExport(fileUrl(step.path));
        return;
    }
    for (const auto& step : arguments.steps) {
        const std::string url = fileUrl(step.path);
        switch (step.action) {
        case LaunchArguments::Action::folder:
            model.openBrowser(url, true);
            break;
        case LaunchArguments::Action::music:
            model.setMusic(url);
            break;
        case LaunchArguments::Action::project:
            model.openProject(url);
            break;
        case LaunchArguments::Action::autoExport:
            model.autoExport(url);
            break;
        }
    }
}

} // namespace velmora
