// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/WindowedApplication.h"

#include <cstdio>

#include <QApplication>
#include <QLocale>

#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/model/ApplicationIdentity.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/TerminationSignals.h"
#include "app/ui/App.h"
#include "app/ui/MainWindow.h"
#include "app/ui/VietnameseQtTexts.h"

namespace velmora {

int runWindowedApplication(int& argc, char** argv, const LaunchArguments& launch) {
    QApplication application(argc, argv);
    setApplicationIdentity();

    SingleInstance instance;
    switch (instance.start(launch.handOvers)) {
    case SingleInstance::Start::handedOver:
        if (!launch.steps.empty())
            std::fputs("velmora: Velmora đang chạy; chỉ các file project được chuyển sang cửa sổ đang mở.\n",
                       stderr);
        return 0;
    case SingleInstance::Start::primary:
    case SingleInstance::Start::alone:
        break;
    }

    // Before the first widget: every widget and dialog is made dark and Vietnamese.
    Theme::applyTo(application);
    Symbols::fontAvailable(); // one warning now when the icon font is missing
    QLocale::setDefault(QLocale(QLocale::Vietnamese, QLocale::Vietnam));
    VietnameseQtTexts texts;
    QApplication::installTranslator(&texts);

    // Ends the event loop without asking anything; the model writes its autosave on the way out.
    TerminationSignals termination([] { QCoreApplication::exit(0); });

    App app(launch);
    QObject::connect(&instance, &SingleInstance::received, &app, [&app](const QStringList& documents) {
        app.handOver(documents);
        app.raiseWindow();
    });
    app.window().show();
    return application.exec();
}

} // namespace velmora
