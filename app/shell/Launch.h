// SPDX-License-Identifier: GPL-3.0-or-later
// Applies the command line to an empty model at start-up.
#pragma once

#include <string>
#include <vector>
#include <QString>

#include "app/shell/LaunchArguments.h"

namespace velmora {

class AppModel;

// Switches autosave off when asked, restores the autosave when no known flag was
// given, and starts each flag's operation in order, all in one main-thread turn
// so that the folder, the music and the project have all started before the
// unattended export first checks the model. When a folder, music or project
// named is not there, nothing is started: the status message names each such
// path, and an unattended export reports it at once.
void applyLaunchArguments(AppModel& model, const LaunchArguments& arguments);

// The same at the first show of the window, where the desktop may already have handed
// over project files (file URLs, oldest first): then the first of them is opened
// without asking, the rest are dropped, and neither the autosave nor a pair is applied.
// The autosave switch still follows the arguments. Empties pendingProjects.
void applyLaunchArguments(AppModel& model, const LaunchArguments& arguments,
                          std::vector<std::string>& pendingProjects);
// One line per folder, music or project path of the arguments that is not there
// (a folder must be a folder, the others files); empty when all are.
QString missingLaunchPaths(const LaunchArguments& arguments);

} // namespace velmora
