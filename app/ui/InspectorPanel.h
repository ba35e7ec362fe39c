// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector column: a bar of three tab buttons and, under it, one scrolling page
// (slide, project or export) chosen by the model's inspector tab. The page is made
// afresh when the tab changes; it keeps no state of its own.
#pragma once

#include <array>

#include <QWidget>

#include "app/model/InspectorTab.h"

class QLabel;
class QScrollArea;

namespace velmora {

class AppModel;
class ExportInspector;
class ProjectInspector;
class Settings;
class SlideInspector;
class ThumbnailCache;
class InspectorTabButton;

class InspectorPanel final : public QWidget {
    Q_OBJECT

  public:
    InspectorPanel(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                   QWidget* parent = nullptr);

    // The button of a tab, in the bar's order.
    InspectorTabButton* tab(InspectorTab tab) const;
    QLabel* title() const { return m_title; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The page shown now; exactly one is not null.
    SlideInspector* slideInspector() const;
    ProjectInspector* projectInspector() const;
    ExportInspector* exportInspector() const;

    static QString title(InspectorTab tab);

  private:
    void showTab();

    AppModel& m_model;
    Settings& m_settings;
    ThumbnailCache& m_thumbnails;
    std::array<InspectorTabButton*, 3> m_tabs{};
    QLabel* m_title;
    QScrollArea* m_scroll;
    QWidget* m_page = nullptr;
};

} // namespace velmora
