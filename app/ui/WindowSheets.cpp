// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/WindowSheets.h"

#include "app/model/AppModel.h"
#include "app/ui/ExportDialog.h"
#include "app/ui/StatusAlert.h"
#include "app/ui/UpdateDialog.h"
#include "app/update/Updater.h"

namespace velmora {

WindowSheets::WindowSheets(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
                           ThumbnailCache& thumbnails, QWidget& window)
    : QObject(&window), m_model(model), m_updater(updater), m_window(window),
      m_export(new ExportDialog(model, settings, desktop, thumbnails, &window)),
      m_update(new UpdateDialog(model, updater, settings, desktop, &window)),
      m_alert(new StatusAlert(model, window)) {
    connect(&m_model, &AppModel::showExportChanged, this, &WindowSheets::follow);
    connect(&m_model, &AppModel::isExportingChanged, this, &WindowSheets::follow);
    connect(&m_updater, &Updater::showSheetChanged, this, &WindowSheets::follow);
    follow();
}

void WindowSheets::follow() {
    const bool exportSheet = m_model.showExport() || m_model.isExporting();
    // An update offer waits until the export sheet is closed and no export runs.
    const bool updateSheet = m_updater.showSheet() && !exportSheet;
    bool hidden = false;
    if (!updateSheet && m_update->isVisible()) {
        m_update->hide();
        hidden = true;
    }
    if (exportSheet) {
        m_export->present();
    } else if (m_export->isVisible()) {
        m_export->hide();
        hidden = true;
    }
    if (updateSheet && !m_update->isVisible()) m_update->open();
    // The keyboard goes back to the window: once the form has turned into the progress
    // view, nothing else hands it back (without a window manager, no one at all), and
    // the window's shortcuts would stay dead until it is clicked.
    if (hidden && !m_update->isVisible() && m_window.isVisible()) m_window.activateWindow();
}

} // namespace velmora
