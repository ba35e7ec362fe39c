// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/App.h"

#include <algorithm>

#include <QApplication>

#include "app/kit/Settings.h"
#include "app/model/AppModel.h"
#include "app/model/Clock.h"
#include "app/model/EnginePlayer.h"
#include "app/model/TimerScheduler.h"
#include "app/shell/Launch.h"
#include "app/ui/ContentView.h"
#include "app/ui/KeyMonitor.h"
#include "app/ui/ExportDialog.h"
#include "app/ui/MainWindow.h"
#include "app/ui/PlayerView.h"
#include "app/ui/ViewerPanel.h"
#include "app/ui/ThumbnailCache.h"
#include "app/ui/UpdateDialog.h"
#include "app/ui/WindowSheets.h"
#include "app/update/Updater.h"
#include "app/ui/WidgetDesktop.h"
#include "engine/util/FileUrl.h"

namespace velmora {

struct App::OwnedServices {
    SystemClock clock;
    TimerScheduler scheduler;
    EnginePlayer player;
    WidgetDesktop desktop;
    Settings settings;

    ModelEnvironment environment() { return ModelEnvironment{desktop, clock, scheduler, player}; }
};

App::App(LaunchArguments launch, QObject* parent)
    : App(std::make_unique<OwnedServices>(), std::move(launch), parent) {}

App::App(std::unique_ptr<OwnedServices> services, LaunchArguments launch, QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_settings(m_services->settings),
      m_launch(std::move(launch)), m_model(std::make_unique<AppModel>(m_services->environment())) {
    build(m_services->clock, m_services->scheduler, m_services->desktop);
    // The frames go from the player straight to the picture; the model carries none.
    connect(&m_services->player, &EnginePlayer::frameShown, m_window->content().viewer()->playerView(),
            &PlayerView::showFrame);
}

App::App(const ModelEnvironment& environment, Settings& settings, LaunchArguments launch, QObject* parent)
    : QObject(parent), m_settings(settings), m_launch(std::move(launch)),
      m_model(std::make_unique<AppModel>(environment)) {
    build(environment.clock, environment.scheduler, environment.desktop);
}

void App::build(Clock& clock, Scheduler& scheduler, Desktop& desktop) {
    UpdaterEnvironment updates{clock, scheduler};
    // Before a relaunch the updater waits for every sheet and question to go away.
    updates.sheetShown = [this] {
        if (!m_window) return false;
        const WindowSheets& sheets = m_window->sheets();
        return sheets.exportDialog().isVisible() || sheets.updateDialog().isVisible() ||
               QApplication::activeModalWidget() != nullptr;
    };
    // The event loop ends whatever the window would ask; the model writes its autosave on the way out.
    updates.quit = [&desktop] { desktop.quit(0); };
    Settings& settings = m_settings;
    updates.settings.read = [&settings](const QString& key) { return settings.value(key); };
    updates.settings.write = [&settings](const QString& key, const QVariant& value) {
        settings.setValue(key, value);
    };
    m_updater = std::make_unique<Updater>(std::move(updates));
    m_thumbnails = std::make_unique<ThumbnailCache>();
    m_window = std::make_unique<MainWindow>(*m_model, *m_updater, m_settings, desktop, *m_thumbnails);
    m_keyMonitor = std::make_unique<KeyMonitor>(*m_model, *m_window);
    connect(m_window.get(), &MainWindow::firstShown, this, &App::firstShown);
    handOver(m_launch.handOvers);
}

// The window goes before the model it shows.
App::~App() {
    m_keyMonitor.reset();
    m_window.reset();
}

void App::firstShown() {
    m_keyMonitor->install();
    applyLaunchArguments(*m_model, m_launch, m_pending);
    if (m_model->autosaveEnabled()) m_updater->checkAutomatically();
    m_shown = true;
}

void App::handOver(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!LaunchArguments::isProjectFileName(path)) continue;
        const std::string url = slideengine::fileUrlFromPath(path.toStdString());
        m_pending.push_back(url);
        // The announcement comes after the queueing, so the receiver finds the file.
        QMetaObject::invokeMethod(
            this, [this, url] { receive(url); }, Qt::QueuedConnection);
    }
}

void App::receive(const std::string& url) {
    // Before the first show the window is not listening: the file stays queued for it.
    if (!m_shown) return;
    m_waiting.push_back(url);
    // The question about unsaved changes runs an event loop of its own, which may deliver
    // the next announcement: it waits here until the current one is done.
    if (m_receiving) return;
    m_receiving = true;
    while (!m_waiting.empty()) {
        const std::string next = m_waiting.front();
        m_waiting.pop_front();
        receiveOne(next);
    }
    m_receiving = false;
}

void App::receiveOne(const std::string& url) {
    const auto found = std::find(m_pending.begin(), m_pending.end(), url);
    if (found == m_pending.end()) return;
    m_pending.erase(found);
    if (m_model->confirmDiscardChanges()) m_model->openProject(url);
}

void App::raiseWindow() {
    if (m_window->isMinimized()) m_window->showNormal();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace velmora
