// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/StatusAlert.h"

#include <QMessageBox>
#include <QPushButton>

#include "app/model/AppModel.h"

namespace velmora {

StatusAlert::StatusAlert(AppModel& model, QWidget& window)
    : QObject(&window), m_model(model), m_window(window) {
    connect(&m_model, &AppModel::statusMessageChanged, this, &StatusAlert::follow);
}

void StatusAlert::follow() {
    const auto& message = m_model.statusMessage();
    if (!message) {
        if (m_box) m_box->close();
        return;
    }
    if (m_box) {
        m_box->setText(*message);
        return;
    }
    auto* box = new QMessageBox(&m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QStringLiteral("Velmora"));
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(*message);
    QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    m_box = box;
    connect(box, &QDialog::finished, this, [this, box] {
        if (m_box == box) m_box = nullptr;
        m_model.setStatusMessage(std::nullopt);
        // Nothing else hands the keyboard back to the window (without a window manager,
        // no one at all), and its shortcuts would stay dead until it is clicked.
        if (m_window.isVisible()) m_window.activateWindow();
    });
    box->open();
}

} // namespace velmora
