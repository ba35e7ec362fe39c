// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/UpdateDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "app/ui/UpdateSheet.h"
#include "app/update/UpdateSheetController.h"

namespace velmora {

// Wraps the update sheet in a dialog and hands Escape and Return to the sheet's controller, which
// decides what they do.
UpdateDialog::UpdateDialog(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
                           QWidget* parent)
    : QDialog(parent), m_sheet(new UpdateSheet(model, updater, settings, desktop, this)) {
    setWindowTitle(QStringLiteral("Cập nhật Velmora"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The dialog follows the sheet's size as its content changes, and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_sheet);
}

// The base reject is not called, as it would hide the dialog.
void UpdateDialog::reject() {
    m_sheet->controller().pressEscape();
}

void UpdateDialog::keyPressEvent(QKeyEvent* event) {
    // Enter on the keypad carries KeypadModifier; combinations such as Ctrl+Return go on to
    // QDialog.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            m_sheet->controller().pressReturn();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void UpdateDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
}

} // namespace velmora
