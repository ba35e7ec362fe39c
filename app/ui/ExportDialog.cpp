// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportDialog.h"

#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/model/AppModel.h"
#include "app/ui/ExportProgressView.h"
#include "app/ui/ExportSheet.h"

namespace velmora {

ExportDialog::ExportDialog(AppModel& model, Settings& settings, QWidget* parent)
    : QDialog(parent), m_model(model), m_settings(settings), m_pages(new QStackedWidget(this)),
      m_progress(new ExportProgressView(model, m_pages)) {
    setWindowTitle(QStringLiteral("Xuất video"));
    setWindowModality(Qt::WindowModal);
    setMinimumSize(520, 240);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pages);
    m_pages->addWidget(m_progress);
}

void ExportDialog::present() {
    if (isVisible()) {
        showPage();
        return;
    }
    if (m_sheet) {
        m_pages->removeWidget(m_sheet);
        delete m_sheet;
    }
    m_sheet = new ExportSheet(m_model, m_settings, QString(), m_pages);
    m_pages->addWidget(m_sheet);
    showPage();
    open();
}

void ExportDialog::showPage() {
    if (m_model.isExporting())
        m_pages->setCurrentWidget(m_progress);
    else if (m_sheet)
        m_pages->setCurrentWidget(m_sheet);
}

void ExportDialog::reject() {
    // Escape and the close button: nothing while the export runs, else the form goes.
    if (m_model.isExporting()) return;
    m_model.setShowExport(false);
}

} // namespace velmora
