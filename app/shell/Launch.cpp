// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/shell/Launch.h"

#include <QDir>
#include <QFileInfo>

#include "app/model/AppModel.h"
#include "engine/util/FileUrl.h"

namespace velmora {

namespace {

// A path as given on the command line, relative ones taken from the working folder.
std::string fileUrl(const QString& path) {
    const QString absolute = QFileInfo(path).isAbsolute() ? path : QDir::current().absoluteFilePath(path);
    return slideengine::fileUrlFromPath(absolute.toStdString());
}

} // namespace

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
