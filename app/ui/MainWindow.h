// SPDX-License-Identifier: GPL-3.0-or-later
// The one window: the menus, the content, the project's name as its title with the
// unsaved mark, and the sheets and alerts over it. Closing it ends the application,
// but never loses work: with autosave off, unsaved changes are asked about first;
// a running export is cancelled and waited for.
#pragma once

#include <QMainWindow>

namespace velmora {

class AppModel;
class ContentView;
class Desktop;
class MenuCommands;
class Settings;
class ThumbnailCache;
class Updater;
class WindowSheets;
class WindowToolbar;

class MainWindow final : public QMainWindow {
    Q_OBJECT

  public:
    static constexpr QSize defaultSize{1480, 900};
    static constexpr QSize minimumContentSize{1120, 680};

    MainWindow(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
               ThumbnailCache& thumbnails, QWidget* parent = nullptr);

    ContentView& content() const { return *m_content; }
    MenuCommands& menus() const { return *m_menus; }
    WindowSheets& sheets() const { return *m_sheets; }
    WindowToolbar& toolbar() const { return *m_toolbar; }
    // A close is waiting for the cancelled export to end.
    bool isClosingAfterExport() const { return m_closeWhenExportEnds; }

  signals:
    // The window is on screen for the first time (emitted once, before its first paint).
    void firstShown();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void showTitle();
    void showModified();
    void exportStateChanged();

    AppModel& m_model;
    ContentView* m_content;
    MenuCommands* m_menus;
    WindowSheets* m_sheets;
    WindowToolbar* m_toolbar;
    bool m_shown = false;
    bool m_closeApproved = false;
    bool m_closeWhenExportEnds = false;
};

} // namespace velmora
