// SPDX-License-Identifier: GPL-3.0-or-later
// The application with its window: the one model with the services it runs on,
// the updater, the settings and the window, for the whole process. It takes the
// project files the desktop hands over, now or from later launches, and opens each
// exactly once: queued until the window is first shown, then one at a time.
//
// Threads: the main thread only.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <QObject>
#include <QStringList>

#include "app/model/ModelEnvironment.h"
#include "app/shell/LaunchArguments.h"

namespace velmora {

class AppModel;
class KeyMonitor;
class MainWindow;
class Settings;
class ThumbnailCache;
class Updater;

class App final : public QObject {
    Q_OBJECT

  public:
    // The real services: the system clock, Qt timers, the engine's player on the
    // sound device, the widget desktop and the user's settings.
    explicit App(LaunchArguments launch, QObject* parent = nullptr);
    // The caller's services, which must outlive the App.
    App(const ModelEnvironment& environment, Settings& settings, LaunchArguments launch,
        QObject* parent = nullptr);
    ~App() override;

    AppModel& model() const { return *m_model; }
    Updater& updater() const { return *m_updater; }
    MainWindow& window() const { return *m_window; }
    // The one thumbnail cache of every panel that shows a photo.
    ThumbnailCache& thumbnails() const { return *m_thumbnails; }
    Settings& settings() const { return m_settings; }
    KeyMonitor& keyMonitor() const { return *m_keyMonitor; }
    bool hasShownWindow() const { return m_shown; }

    // Project files (absolute paths) from the desktop. Those whose name ends exactly in
    // ".velmora" are queued, and each is announced to the window's receiver.
    void handOver(const QStringList& paths);
    // The queued project files (file URLs), oldest first.
    const std::vector<std::string>& pendingProjects() const { return m_pending; }
    // The window's receiver of one announcement: once the window has been shown, a
    // still-queued file is taken off the queue and opened after the question about
    // unsaved changes. Never runs inside itself: an announcement that comes while the
    // question is up waits for its turn.
    void receive(const std::string& url);

    // Brings the window to the front.
    void raiseWindow();

  private:
    struct OwnedServices;
    App(std::unique_ptr<OwnedServices> services, LaunchArguments launch, QObject* parent);
    void build(Clock& clock, Scheduler& scheduler, Desktop& desktop);
    void firstShown();
    void receiveOne(const std::string& url);

    std::unique_ptr<OwnedServices> m_services;
    Settings& m_settings;
    LaunchArguments m_launch;
    std::unique_ptr<AppModel> m_model;
    std::unique_ptr<Updater> m_updater;
    std::unique_ptr<ThumbnailCache> m_thumbnails; // outlives the window
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<KeyMonitor> m_keyMonitor;
    std::vector<std::string> m_pending;
    std::deque<std::string> m_waiting;
    bool m_receiving = false;
    bool m_shown = false;
};

} // namespace velmora
