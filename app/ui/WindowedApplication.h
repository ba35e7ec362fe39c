// SPDX-License-Identifier: GPL-3.0-or-later
// The program with its window: one instance per user, dark and Vietnamese from the
// first widget on, ended by closing the window, "Thoát", SIGTERM or SIGINT.
#pragma once

#include "app/shell/LaunchArguments.h"

namespace velmora {

// Runs the event loop and returns the exit status. A launch while another instance
// runs hands its project files over and returns 0 at once.
int runWindowedApplication(int& argc, char** argv, const LaunchArguments& launch);

} // namespace velmora
