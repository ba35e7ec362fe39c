// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/MainWindow.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTimer>

#include "app/model/AppModel.h"
#include "app/ui/ContentView.h"
#include "app/ui/MenuCommands.h"
#include "app/ui/WindowSheets.h"
#include "app/ui/WindowToolbar.h"
#include "engine/SlideshowRenderer.h"

namespace velmora {

MainWindow::MainWindow(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
                       ThumbnailCache& thumbnails, QWidget* parent)
    : QMainWindow(parent), m_model(model), m_content(new ContentView(model, settings, thumbnails, this)),
      m_menus(new MenuCommands(model, updater, desktop, *this)),
      m_sheets(new WindowSheets(model, updater, settings, desktop, thumbnails, *this)),
      m_toolbar(new WindowToolbar(model, settings, this)) {
    setObjectName(QStringLiteral("main"));
    setCentralWidget(m_content);
    addToolBar(Qt::TopToolBarArea, m_toolbar);
    // The minimum is the content's; the menu bar comes on top of it.
    m_content->setMinimumSize(minimumContentSize);
    resize(defaultSize);

    connect(&m_model, &AppModel::projectURLChanged, this, &MainWindow::showTitle);
    // isDirty() has no signal of its own: it changes only with the edit state or the saved one.
    connect(&m_model, &AppModel::editStateModified, this, &MainWindow::showModified);
    connect(&m_model, &AppModel::savedStateChanged, this, &MainWindow::showModified);
    connect(&m_model, &AppModel::isExportingChanged, this, &MainWindow::exportStateChanged);
    showTitle();
    showModified();
}

void MainWindow::showTitle() {
    setWindowTitle(m_model.projectName() + QStringLiteral("[*]"));
}

void MainWindow::showModified() {
    setWindowModified(m_model.isDirty());
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (m_shown) return;
    m_shown = true;
    emit firstShown();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (m_closeWhenExportEnds && m_model.isExporting()) {
        event->ignore();
        return;
    }
    // Without autosave nothing keeps unsaved changes: ask, and stay when the answer is cancel.
    if (!m_closeApproved && !m_model.autosaveEnabled() && m_model.isDirty() &&
        !m_model.confirmDiscardChanges()) {
        event->ignore();
        return;
    }
    m_closeApproved = true;
    if (m_model.isExporting()) {
        // Quitting now would cut the file off mid-write: cancel, and close once the export has ended.
        event->ignore();
        m_closeWhenExportEnds = true;
        if (auto* renderer = m_model.renderer()) renderer->cancel();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::exportStateChanged() {
    if (!m_closeWhenExportEnds || m_model.isExporting()) return;
    // Outside the model's own notification: the close ends the event loop.
    QTimer::singleShot(0, this, [this] {
        m_closeWhenExportEnds = false;
        close();
    });
}

} // namespace velmora
