// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/WindowToolbar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/kit/ToolbarCapsule.h"
#include "app/kit/ToolbarIcon.h"
#include "app/model/AppModel.h"
#include "app/ui/SettingKeys.h"

namespace velmora {

// Builds the toolbar and turns clicks into changes of the model and the panel settings. Handlers
// do not light or dim icons themselves: they write to the model or the settings, whose change
// signals lead to showState(), which reads both again and sets the icons. A change made elsewhere
// therefore shows in the same way as a click. The constructor has to create every icon before its
// closing showState() call, because that method uses them without checking.
WindowToolbar::WindowToolbar(AppModel& model, Settings& settings, QWidget* parent)
    : QToolBar(parent), m_model(model), m_settings(settings) {
    setObjectName(QStringLiteral("toolbar"));
    setMovable(false);
    setFloatable(false);
    // Unlike NoContextMenu, this does not pass the right click on to the parent, so the main
    // window's menu for hiding toolbars does not open from here.
    setContextMenuPolicy(Qt::PreventContextMenu);
    toggleViewAction()->setVisible(false);
    setContentsMargins(8, 6, 8, 6);

    auto* leading = new ToolbarCapsule;
    m_import = new ToolbarIcon("plus", QStringLiteral("Nhập thư mục ảnh (Ctrl+I)"));
    // The tooltip is left empty because it depends on whether music is chosen; showState() fills
    // it in.
    m_music = new ToolbarIcon("music.note", QString());
    m_title = new ToolbarIcon("textformat", QStringLiteral("Thêm tiêu đề vào slide đang chọn"));
    m_settingsIcon = new ToolbarIcon("gearshape", QStringLiteral("Cài đặt dự án"));
    for (ToolbarIcon* icon : {m_import, m_music, m_title, m_settingsIcon})
        leading->add(icon);
    addWidget(leading);

    auto* gap = new QWidget;
    // This empty widget takes all the spare width and so pushes the group after it to the right
    // end.
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    addWidget(gap);

    auto* trailing = new QWidget;
    auto* row = new QHBoxLayout(trailing);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto* switches = new ToolbarCapsule;
    m_grid = new ToolbarIcon("square.grid.2x2", QStringLiteral("Lưới slide (Ctrl+2)"));
    m_browser = panelToggle("sidebar.left", QStringLiteral("Hiện/ẩn Thư viện"), SettingKey::showBrowser);
    m_timeline = panelToggle("rectangle.bottomthird.inset.filled", QStringLiteral("Hiện/ẩn Timeline"),
                             SettingKey::showTimeline);
    m_inspector =
        panelToggle("slider.horizontal.3", QStringLiteral("Hiện/ẩn Inspector"), SettingKey::showInspector);
    for (ToolbarIcon* icon : {m_grid, m_browser, m_timeline, m_inspector})
        switches->add(icon);
    row->addWidget(switches, 0, Qt::AlignVCenter);
    m_export = new ToolbarIcon("square.and.arrow.up", QStringLiteral("Xuất video (Ctrl+E)"), true);
    row->addWidget(m_export, 0, Qt::AlignVCenter);
    addWidget(trailing);

    connect(m_import, &QAbstractButton::clicked, this, [this] { m_model.chooseBrowserFolder(); });
    connect(m_music, &QAbstractButton::clicked, this, &WindowToolbar::musicAction);
    connect(m_title, &QAbstractButton::clicked, this, &WindowToolbar::addTitle);
    // The inspector counts as shown only in the edit workspace, so the workspace, the tab and the
    // panel setting all have to be set; otherwise the click could change a tab nobody sees.
    connect(m_settingsIcon, &QAbstractButton::clicked, this, [this] {
        m_model.setWorkspace(Workspace::edit);
        m_model.setInspectorTab(InspectorTab::project);
        m_settings.setValue(SettingKey::showInspector, true);
    });
    // A second click leads back to the edit workspace. From the audio workspace the click goes to
    // the grid.
    connect(m_grid, &QAbstractButton::clicked, this, [this] {
        m_model.setWorkspace(m_model.workspace() == Workspace::grid ? Workspace::edit : Workspace::grid);
    });
    connect(m_export, &QAbstractButton::clicked, this, [this] { m_model.beginExport(); });

    // Each of these signals stands for a value showState() reads; a new value read there needs its
    // signal here. The loop compiles only while all the signals have the same signature.
    for (auto signal : {&AppModel::workspaceChanged, &AppModel::musicURLChanged, &AppModel::selectedIDChanged,
                        &AppModel::itemsChanged, &AppModel::isExportingChanged})
        connect(&m_model, signal, this, &WindowToolbar::showState);
    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::showBrowser || key == SettingKey::showTimeline ||
            key == SettingKey::showInspector)
            showState();
    });
    // No signal has fired yet, so the first state has to be read by hand.
    showState();
}

// The icon comes back without a place in the toolbar; the caller adds it to a capsule.
ToolbarIcon* WindowToolbar::panelToggle(const char* symbol, const QString& help, QLatin1StringView setting) {
    auto* icon = new ToolbarIcon(symbol, help);
    // An owned copy, because the handler runs long after the view passed in has gone.
    const QString key = setting;
    connect(icon, &QAbstractButton::clicked, this, [this, key] {
        if (m_model.workspace() != Workspace::edit) {
            // Back to the edit workspace with that panel shown; never hides it from there.
            m_model.setWorkspace(Workspace::edit);
            m_settings.setValue(key, true);
            return;
        }
        // The split views show and hide their panels at once; there is no animation to run.
        m_settings.setValue(key, !m_settings.boolValue(key, true));
    });
    return icon;
}

// The workspace is tested first, so in the audio workspace the click leads back to editing even
// when no music is set. Elsewhere it opens the chooser if there is no music, and the audio
// workspace if there is.
void WindowToolbar::musicAction() {
    if (m_model.workspace() == Workspace::audio)
        m_model.setWorkspace(Workspace::edit);
    else if (!m_model.musicURL())
        m_model.chooseMusic();
    else
        m_model.setWorkspace(Workspace::audio);
}

void WindowToolbar::addTitle() {
    const std::optional<slideengine::Uuid> selected = m_model.selectedID();
    if (!selected) return;
    slideengine::TextLayer layer;
    // A fresh id for each layer keeps two titles on the same slide apart.
    layer.id = slideengine::Uuid::random();
    layer.text = "Tiêu đề";
    // Stored as chosen; the renderer falls back to an installed family.
    layer.font = "Avenir Next";
    layer.bold = true;
    layer.size = 0.11;
    layer.color = {1, 1, 1, 1};
    layer.anchor = slideengine::OverlayAnchor::center;
    layer.shadow = true;
    layer.outline = false;
    layer.background = false;
    layer.backgroundColor = slideengine::RGBAColor::barDark();
    layer.effect = slideengine::TextEffect::zoomIn;
    layer.delay = 0.3;
    // When the model does not take the layer, the workspace, the tab and the panels stay as they
    // were.
    if (!m_model.addText(layer, *selected)) return;
    m_model.setWorkspace(Workspace::edit);
    m_model.setInspectorTab(InspectorTab::slide);
    m_settings.setValue(SettingKey::showInspector, true);
}

// Sets every icon anew from the model and the settings, whichever signal led here, so repeated
// calls do no harm.
void WindowToolbar::showState() {
    const Workspace workspace = m_model.workspace();
    m_music->setActive(workspace == Workspace::audio);
    m_music->setHelp(m_model.musicURL() ? QStringLiteral("Chi tiết âm thanh (Ctrl+3)")
                                        : QStringLiteral("Chọn nhạc nền (Ctrl+Shift+M)"));
    m_title->setEnabled(m_model.selectedID().has_value());
    m_grid->setActive(workspace == Workspace::grid);
    // Outside the edit workspace the panel icons are dark even if their setting is on. With the
    // timeline on, its icon goes dark in the grid; clicking it there returns to editing and leaves
    // the setting on.
    const auto lit = [&](QLatin1StringView key) {
        // The default must match the one in panelToggle(). If they differed, the first click on a
        // panel whose setting was never stored could write the state the icon already shows.
        return workspace == Workspace::edit && m_settings.boolValue(key, true);
    };
    m_browser->setActive(lit(SettingKey::showBrowser));
    m_timeline->setActive(lit(SettingKey::showTimeline));
    m_inspector->setActive(lit(SettingKey::showInspector));
    // Needs at least one item and no running export, so a second export cannot be started from
    // here.
    m_export->setEnabled(!m_model.items().empty() && !m_model.isExporting());
}

// Fills the whole bar with the panel colour in place of the style's own toolbar drawing, since the
// base class is not called.
void WindowToolbar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel);
}

} // namespace velmora
