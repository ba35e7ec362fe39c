// SPDX-License-Identifier: GPL-3.0-or-later
// Applies the command line to an empty model at start-up.
#pragma once

#include "app/shell/LaunchArguments.h"

namespace velmora {

class AppModel;

// Switches autosave off when asked, restores the autosave when no known flag was
// given, and starts each flag's operation in order, all in one main-thread turn
// so that the folder, the music and the project have all started before the
// unattended export first checks the model.
void applyLaunchArguments(AppModel& model, const LaunchArguments& arguments);

} // namespace velmora
