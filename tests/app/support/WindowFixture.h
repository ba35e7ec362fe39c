// SPDX-License-Identifier: GPL-3.0-or-later
// The application with its window on hand-driven services: a scripted desktop, a
// manual clock, a fake player, and settings and data folders of its own.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include "app/kit/Settings.h"
#include "app/model/AppModel.h"
#include "app/ui/App.h"
#include "app/ui/MainWindow.h"
#include "tests/app/support/FakePlayer.h"
#include "tests/app/support/ManualClock.h"
#include "tests/app/support/ScriptedDesktop.h"

namespace velmora::test {

class WindowFixture {
  public:
    // arguments: the command line after the program path.
    explicit WindowFixture(const QStringList& arguments = {});
    ~WindowFixture();
    WindowFixture(const WindowFixture&) = delete;
    WindowFixture& operator=(const WindowFixture&) = delete;

    QTemporaryDir folder;
    ManualClock clock;
    ScriptedDesktop desktop;
    FakePlayer player;

    Settings& settings() { return *m_settings; }
    App& app() { return *m_app; }
    AppModel& model() { return m_app->model(); }
    MainWindow& window() { return m_app->window(); }

    // Shows the window and waits until it has the keyboard.
    bool show();
    // Appends slides of the generated test photos (real files), one per count.
    std::vector<slideengine::Uuid> addPhotos(int count);
    // A project file of `slides` generated photos, written by a model of its own.
    QString writeProject(const QString& name, int slides);
    // Lets the time pass that joins edits into one undo step.
    void pause();

  private:
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<App> m_app;
};

} // namespace velmora::test
