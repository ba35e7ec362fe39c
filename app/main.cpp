// SPDX-License-Identifier: GPL-3.0-or-later
// Velmora's entry: the window, or the unattended export. The latter builds the
// services and the one model, applies the command line and runs the event loop;
// the model writes its autosave on the way out.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>

#include "app/model/AppModel.h"
#include "app/model/ApplicationIdentity.h"
#include "app/model/Clock.h"
#include "app/model/HeadlessDesktop.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/CommandLineProgress.h"
#include "app/shell/Launch.h"
#include "app/shell/LaunchArguments.h"
#include "app/shell/NoPreviewPlayer.h"
#include "app/ui/WindowedApplication.h"
#include "engine/util/ProcessMemory.h"

using namespace velmora;

int main(int argc, char** argv) {
    slideengine::returnLargeBuffersToTheSystem();
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const LaunchArguments launch = LaunchArguments::parse(arguments);
    if (!launch.hasAutoExport()) return runWindowedApplication(argc, argv, launch);

    // The unattended export needs no display; Qt must not go looking for one.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QCoreApplication application(argc, argv);
    setApplicationIdentity();

    SystemClock clock;
    TimerScheduler scheduler;
    HeadlessDesktop desktop;
    NoPreviewPlayer player;
    AppModel model(ModelEnvironment{desktop, clock, scheduler, player});

    // Bound before the arguments apply: an export may start in that same turn.
    const CommandLineProgress progress(model, stderr, isatty(STDERR_FILENO) == 1);
    applyLaunchArguments(model, launch);
    return application.exec();
}
