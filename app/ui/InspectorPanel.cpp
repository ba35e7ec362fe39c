// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/InspectorPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/kit/PanelBar.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/ExportInspector.h"
#include "app/ui/InspectorTabButton.h"
#include "app/ui/ProjectInspector.h"
#include "app/ui/SlideInspector.h"

namespace velmora {

namespace {

// Shows one inspector page at a time and lets the model decide which. A click on a tab button only
// sets the model's tab; the model's signal then runs showTab, which marks the buttons, sets the
// title and puts a new page in the scroll area. A tab change made elsewhere takes the same path,
// so buttons and page cannot disagree.
const char* symbolOf(InspectorTab tab) {
    switch (tab) {
    case InspectorTab::slide:
        return "photo";
    case InspectorTab::project:
        return "list.bullet.rectangle";
    case InspectorTab::exportSettings:
        return "square.and.arrow.up";
    }
    return "photo";
}

// The tab's value is used directly as a slot in m_tabs, which has three, so a new tab needs a
// larger array as well.
std::size_t indexOf(InspectorTab tab) {
    return static_cast<std::size_t>(tab);
}

} // namespace

QString InspectorPanel::title(InspectorTab tab) {
    switch (tab) {
    case InspectorTab::slide:
        return QStringLiteral("Slide");
    case InspectorTab::project:
        return QStringLiteral("Dự án");
    case InspectorTab::exportSettings:
        return QStringLiteral("Xuất");
    }
    return {};
}

InspectorPanel::InspectorPanel(AppModel& model, Settings& settings, ThumbnailCache& thumbnails,
                               QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_thumbnails(thumbnails),
      m_title(new QLabel(this)), m_scroll(new QScrollArea(this)) {
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::panel);
    setPalette(colours);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new PanelBar(36, PanelBar::Divider::bottom, this);
    bar->row()->setSpacing(2);
    for (InspectorTab tab : allInspectorTabs) {
        auto* button = new InspectorTabButton(symbolOf(tab), title(tab), bar);
        m_tabs[indexOf(tab)] = button;
        bar->row()->addWidget(button);
        // The tab is captured by value because the loop variable is gone by the time of a click.
        connect(button, &QAbstractButton::clicked, this, [this, tab] { m_model.setInspectorTab(tab); });
    }
    bar->row()->addSpacing(8);
    bar->row()->addStretch(1);
    m_title->setFont(Theme::labelStrong());
    QPalette titleColours = m_title->palette();
    titleColours.setColor(QPalette::WindowText, Theme::secondary);
    m_title->setPalette(titleColours);
    bar->row()->addWidget(m_title);
    column->addWidget(bar);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Left unpainted so that the panel colour set above shows through.
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);

    connect(&m_model, &AppModel::inspectorTabChanged, this, &InspectorPanel::showTab);
    // The signal reports only changes, so the first page is made by hand.
    showTab();
}

InspectorTabButton* InspectorPanel::tab(InspectorTab tab) const {
    return m_tabs[indexOf(tab)];
}

// The cast gives null unless the current page is of this type. The two getters below work the same
// way on the same pointer.
SlideInspector* InspectorPanel::slideInspector() const {
    return qobject_cast<SlideInspector*>(m_page);
}

ProjectInspector* InspectorPanel::projectInspector() const {
    return qobject_cast<ProjectInspector*>(m_page);
}

ExportInspector* InspectorPanel::exportInspector() const {
    return qobject_cast<ExportInspector*>(m_page);
}

void InspectorPanel::showTab() {
    const InspectorTab shown = m_model.inspectorTab();
    // Every button is set, which also clears the one shown before.
    for (InspectorTab tab : allInspectorTabs)
        m_tabs[indexOf(tab)]->setShown(tab == shown);
    m_title->setText(title(shown));

    // Pages are made without a parent; the scroll area becomes their owner in setWidget.
    QWidget* page = nullptr;
    switch (shown) {
    case InspectorTab::slide:
        page = new SlideInspector(m_model, m_settings, m_thumbnails);
        break;
    case InspectorTab::project:
        page = new ProjectInspector(m_model, m_settings, m_thumbnails);
        break;
    case InspectorTab::exportSettings:
        page = new ExportInspector(m_model, m_settings);
        break;
    }
    // setWidget deletes the page shown before.
    m_scroll->setWidget(page);
    // The old page is gone once setWidget returns, so m_page has to move to the new one before a
    // getter reads it.
    m_page = page;
}

} // namespace velmora
