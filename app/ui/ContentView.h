// SPDX-License-Identifier: GPL-3.0-or-later
// The window's content: one of three workspaces, as the model's workspace says.
// Edit: the browser, the viewer and the inspector side by side above the timeline,
// the browser, inspector and timeline each shown as its setting says. Grid: the
// slide grid. Audio: the audio panel beside the audio inspector. Split widths start
// at their ideal sizes at the first show; widths the person drags are kept, also
// across hiding a panel.
#pragma once

#include <QWidget>

class QSplitter;
class QStackedWidget;

namespace velmora {

class AppModel;
class AudioInspector;
class AudioPanel;
class BrowserPanel;
class ThumbnailCache;
class GridPanel;
class InspectorPanel;
class Settings;
class TimelinePanel;
class ViewerPanel;

class ContentView final : public QWidget {
    Q_OBJECT

  public:
    ContentView(AppModel& model, Settings& settings, ThumbnailCache& thumbnails, QWidget* parent = nullptr);

    // Sizes of the panels, in pixels (minimum, ideal, maximum where there is one).
    static constexpr int browserMinWidth = 230, browserIdealWidth = 310, browserMaxWidth = 480;
    static constexpr int viewerMinWidth = 420;
    static constexpr int inspectorMinWidth = 300, inspectorIdealWidth = 340, inspectorMaxWidth = 440;
    static constexpr int topRowMinHeight = 330;
    static constexpr int timelineIdealHeight = 250, timelineMaxHeight = 420;
    static constexpr int audioPanelMinWidth = 520;
    // The timeline holds one 16:9 card of the model's card width and 140 pixels more.
    static int timelineMinHeight(double cardWidth);

    QStackedWidget* workspaces() const { return m_workspaces; }
    QSplitter* editRows() const { return m_editRows; }
    QSplitter* editColumns() const { return m_editColumns; }
    QSplitter* audioColumns() const { return m_audioColumns; }
    BrowserPanel* browser() const { return m_browser; }
    ViewerPanel* viewer() const { return m_viewer; }
    InspectorPanel* inspector() const { return m_inspector; }
    TimelinePanel* timeline() const { return m_timeline; }
    GridPanel* grid() const { return m_grid; }
    AudioPanel* audioPanel() const { return m_audioPanel; }
    AudioInspector* audioInspector() const { return m_audioInspector; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showWorkspace();
    void showPanels();
    // The ideal split of a workspace, once, when it is first shown.
    void applyIdealSizes(QSplitter* splitter);

    AppModel& m_model;
    Settings& m_settings;
    QStackedWidget* m_workspaces;
    QSplitter* m_editRows;
    QSplitter* m_editColumns;
    QSplitter* m_audioColumns;
    BrowserPanel* m_browser;
    ViewerPanel* m_viewer;
    InspectorPanel* m_inspector;
    TimelinePanel* m_timeline;
    GridPanel* m_grid;
    AudioPanel* m_audioPanel;
    AudioInspector* m_audioInspector;
    QList<QSplitter*> m_unsized;
};

} // namespace velmora
