// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportDialog.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/ExportProgressView.h"
#include "app/ui/ExportSheet.h"

namespace velmora {

ExportDialog::ExportDialog(AppModel& model, Settings& settings, Desktop& desktop, ThumbnailCache& thumbnails,
                           QWidget* parent)
    : QDialog(parent), m_model(model), m_settings(settings), m_desktop(desktop), m_thumbnails(thumbnails),
      m_pages(new QStackedWidget(this)), m_progress(new ExportProgressView(model, m_pages)) {
    setWindowTitle(QStringLiteral("Xuất video"));
    setWindowModality(Qt::WindowModal);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Theme::card);
    setPalette(colours);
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
    m_sheet = new ExportSheet(m_model, m_settings, m_desktop, m_thumbnails, m_pages);
    m_pages->addWidget(m_sheet);
    showPage();
    open();
}

void ExportDialog::showPage() {
    QWidget* page = m_model.isExporting() ? static_cast<QWidget*>(m_progress) : m_sheet;
    if (!page) return;
    m_pages->setCurrentWidget(page);
    // The dialog takes the size of the page it shows (the form is taller than the progress).
    for (int i = 0; i < m_pages->count(); ++i) {
        const auto policy = m_pages->widget(i) == page ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        m_pages->widget(i)->setSizePolicy(policy, policy);
    }
    // A page's fixed width is its minimum, not its size hint: both bound the size, or the
    // dialog would cut the page off.
    setFixedSize(page->sizeHint().expandedTo(page->minimumSize()).expandedTo(page->minimumSizeHint()));
    if (page == m_sheet) m_sheet->nameField()->setFocus();
}

void ExportDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_model.isExporting()) {
        m_progress->cancel();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ExportDialog::reject() {
    // Escape and the close button: nothing while the export runs, else the form goes.
    if (m_model.isExporting()) return;
    m_model.setShowExport(false);
}

} // namespace velmora
