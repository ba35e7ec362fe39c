// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>

#include <QtGlobal>

namespace velmora {

// Starts, detached, a /bin/sh that waits until process waitFor is gone (polling
// every 0.2 s) and then runs executable with no arguments. Both values reach the
// shell as positional arguments, never as script text. Returns the shell's process
// id; throws UpdateError when it cannot start.
qint64 startRelaunchCommand(qint64 waitFor, const std::filesystem::path& executable);

} // namespace velmora
