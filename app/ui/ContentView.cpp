// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ContentView.h"

#include <algorithm>
#include <cmath>

#include <QEvent>

#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/AudioInspector.h"
#include "app/ui/AudioPanel.h"
#include "app/ui/BrowserPanel.h"
#include "app/ui/GridPanel.h"
#include "app/ui/InspectorPanel.h"
#include "app/ui/SettingKeys.h"
#include "app/ui/TimelinePanel.h"
#include "app/ui/ViewerPanel.h"

namespace velmora {

namespace {

// Builds three pages in one stack, two of them made of splitters, and afterwards only switches
// pages, toggles panels and gives each splitter its first sizes. The constructor connects the
// signals of the model and the settings, then calls showWorkspace and showPanels by hand, so the
// first state and later changes take the same path. A splitter waits in m_unsized until its first
// Show event, which eventFilter catches and answers with applyIdealSizes. After that no code here
// calls setSizes on it again.
QSplitter* makeSplitter(Qt::Orientation orientation, QWidget* parent) {
    auto* splitter = new QSplitter(orientation, parent);
    // A panel never shrinks below its minimum, so none can be dragged out of sight.
    splitter->setChildrenCollapsible(false);
    splitter->setHandleWidth(1);
    return splitter;
}

} // namespace

// A card width of 160 gives 160 * 9 / 16 + 140 = 230. The result is rounded up so that a fraction
// of a pixel never cuts the card. NaN, infinity and a sum of zero or less fall back to 140,
// because converting a non-finite double to int is undefined.
int ContentView::timelineMinHeight(double cardWidth) {
    const double height = cardWidth * 9.0 / 16.0 + 140.0;
    return std::isfinite(height) && height > 0 ? static_cast<int>(std::ceil(height)) : 140;
}

ContentView::ContentView(AppModel& model, Settings& settings, ThumbnailCache& thumbnails, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_workspaces(new QStackedWidget(this)) {
    // The divider colour shows wherever no child paints over this widget. Children inherit the
    // palette, so a panel that fills its background without setting a Window colour of its own
    // gets the divider colour too.
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::divider);
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_workspaces);

    // Edit: two rows, the top one of up to three columns.
    m_editRows = makeSplitter(Qt::Vertical, m_workspaces);
    m_editColumns = makeSplitter(Qt::Horizontal, m_editRows);
    m_browser = new BrowserPanel(model, settings, thumbnails, m_editColumns);
    m_viewer = new ViewerPanel(model, m_editColumns);
    m_inspector = new InspectorPanel(model, settings, thumbnails, m_editColumns);
    m_browser->setMinimumWidth(browserMinWidth);
    m_browser->setMaximumWidth(browserMaxWidth);
    m_viewer->setMinimumWidth(viewerMinWidth);
    m_inspector->setMinimumWidth(inspectorMinWidth);
    m_inspector->setMaximumWidth(inspectorMaxWidth);
    m_editColumns->addWidget(m_browser);
    m_editColumns->addWidget(m_viewer);
    m_editColumns->addWidget(m_inspector);
    // The viewer takes whatever width the side columns leave.
    m_editColumns->setStretchFactor(0, 0);
    m_editColumns->setStretchFactor(1, 1);
    m_editColumns->setStretchFactor(2, 0);
    m_editColumns->setMinimumHeight(topRowMinHeight);
    m_timeline = new TimelinePanel(model, thumbnails, m_editRows);
    m_timeline->setMaximumHeight(timelineMaxHeight);
    m_editRows->addWidget(m_editColumns);
    m_editRows->addWidget(m_timeline);
    // Height the window gains goes to the columns, while the timeline keeps what it has.
    m_editRows->setStretchFactor(0, 1);
    m_editRows->setStretchFactor(1, 0);
    m_workspaces->addWidget(m_editRows);

    m_grid = new GridPanel(model, settings, thumbnails, m_workspaces);
    m_workspaces->addWidget(m_grid);

    m_audioColumns = makeSplitter(Qt::Horizontal, m_workspaces);
    m_audioPanel = new AudioPanel(model, m_audioColumns);
    m_audioInspector = new AudioInspector(model, settings, m_audioColumns);
    m_audioPanel->setMinimumWidth(audioPanelMinWidth);
    m_audioInspector->setMinimumWidth(inspectorMinWidth);
    m_audioInspector->setMaximumWidth(inspectorMaxWidth);
    m_audioColumns->addWidget(m_audioPanel);
    m_audioColumns->addWidget(m_audioInspector);
    m_audioColumns->setStretchFactor(0, 1);
    m_audioColumns->setStretchFactor(1, 0);
    m_workspaces->addWidget(m_audioColumns);

    // The grid page has no splitter and so no entry here. The filter has to be installed before a
    // splitter is first shown, or its only sizing is missed.
    m_unsized = {m_editColumns, m_editRows, m_audioColumns};
    for (QSplitter* splitter : m_unsized)
        splitter->installEventFilter(this);

    connect(&m_model, &AppModel::workspaceChanged, this, &ContentView::showWorkspace);
    connect(&m_model, &AppModel::timelineCardWidthChanged, this, &ContentView::showPanels);
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::showBrowser || key == SettingKey::showInspector ||
            key == SettingKey::showTimeline)
            showPanels();
    });
    // The signals report changes only, so the state at start has to be applied here.
    showWorkspace();
    showPanels();
}

// Making a page current also shows it once the window is visible. For a splitter page, that brings
// the Show event eventFilter waits for.
void ContentView::showWorkspace() {
    switch (m_model.workspace()) {
    case Workspace::edit:
        m_workspaces->setCurrentWidget(m_editRows);
        break;
    case Workspace::grid:
        m_workspaces->setCurrentWidget(m_grid);
        break;
    case Workspace::audio:
        m_workspaces->setCurrentWidget(m_audioColumns);
        break;
    }
}

void ContentView::showPanels() {
    m_browser->setVisible(m_settings.boolValue(SettingKey::showBrowser, true));
    m_inspector->setVisible(m_settings.boolValue(SettingKey::showInspector, true));
    m_timeline->setVisible(m_settings.boolValue(SettingKey::showTimeline, true));
    // Set even while the timeline is hidden, so the limit already fits the card width when the
    // panel comes back.
    m_timeline->setMinimumHeight(timelineMinHeight(m_model.timelineCardWidth()));
}

bool ContentView::eventFilter(QObject* watched, QEvent* event) {
    auto* splitter = qobject_cast<QSplitter*>(watched);
    // The order of the tests matters: removeOne changes the list, so it may run only for a Show
    // event of a splitter. It returns false for one that is no longer waiting.
    if (event->type() == QEvent::Show && splitter && m_unsized.removeOne(splitter)) {
        // Without the filter, a later Show, such as the return to this workspace, cannot overwrite
        // widths dragged in the meantime.
        splitter->removeEventFilter(this);
        applyIdealSizes(splitter);
    }
    // The event is only observed; returning true would keep it from the splitter.
    return false;
}

void ContentView::applyIdealSizes(QSplitter* splitter) {
    // A page fills the stack, so the stack's size is the page's even before the page
    // itself has been laid out.
    const QSize area = m_workspaces->size();
    // The columns sit inside m_editRows, which divides height only, so the page's width is theirs
    // as well.
    if (splitter == m_editColumns) {
        // At a width of 1400 the viewer gets 1400 - 310 - 340 - 2 = 748. The lower bound of 310 +
        // 420 + 340 = 1070 keeps the viewer's share positive when the stack is still small.
        const int width = std::max(area.width(), browserIdealWidth + viewerMinWidth + inspectorIdealWidth);
        const int handles = 2 * splitter->handleWidth();
        splitter->setSizes({browserIdealWidth, width - browserIdealWidth - inspectorIdealWidth - handles,
                            inspectorIdealWidth});
    } else if (splitter == m_editRows) {
        // A height of 800 leaves 800 - 250 - 1 = 549 for the top row; anything under 330 + 250 =
        // 580 counts as 580.
        const int height = std::max(area.height(), topRowMinHeight + timelineIdealHeight);
        splitter->setSizes({height - timelineIdealHeight - splitter->handleWidth(), timelineIdealHeight});
    } else if (splitter == m_audioColumns) {
        const int width = std::max(area.width(), audioPanelMinWidth + inspectorIdealWidth);
        splitter->setSizes({width - inspectorIdealWidth - splitter->handleWidth(), inspectorIdealWidth});
    }
}

} // namespace velmora
