// SPDX-License-Identifier: GPL-3.0-or-later
// The window's toolbar: project tools on the left (import photos, music, add a title,
// project settings), then the workspace and panel switches and the export button on
// the right. It keeps no state: every icon follows the model and the panel settings.
// The shortcuts in the tooltips belong to the menus; the toolbar handles no keys.
#pragma once

#include <QToolBar>

namespace velmora {

class AppModel;
class Settings;
class ToolbarIcon;

class WindowToolbar final : public QToolBar {
    Q_OBJECT

  public:
    WindowToolbar(AppModel& model, Settings& settings, QWidget* parent = nullptr);

    ToolbarIcon* importIcon() const { return m_import; }
    ToolbarIcon* musicIcon() const { return m_music; }
    ToolbarIcon* titleIcon() const { return m_title; }
    ToolbarIcon* settingsIcon() const { return m_settingsIcon; }
    ToolbarIcon* gridIcon() const { return m_grid; }
    ToolbarIcon* browserToggle() const { return m_browser; }
    ToolbarIcon* timelineToggle() const { return m_timeline; }
    ToolbarIcon* inspectorToggle() const { return m_inspector; }
    ToolbarIcon* exportIcon() const { return m_export; }

    // Gives the selected slide a ready-made title layer and shows it in the inspector.
    void addTitle();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ToolbarIcon* panelToggle(const char* symbol, const QString& help, QLatin1StringView setting);
    void musicAction();
    void showState();

    AppModel& m_model;
    Settings& m_settings;
    ToolbarIcon* m_import;
    ToolbarIcon* m_music;
    ToolbarIcon* m_title;
    ToolbarIcon* m_settingsIcon;
    ToolbarIcon* m_grid;
    ToolbarIcon* m_browser;
    ToolbarIcon* m_timeline;
    ToolbarIcon* m_inspector;
    ToolbarIcon* m_export;
};

} // namespace velmora
