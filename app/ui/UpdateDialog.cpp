// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/UpdateDialog.h"

#include <QVBoxLayout>

#include "app/ui/UpdateSheet.h"

namespace velmora {

UpdateDialog::UpdateDialog(AppModel& model, Updater& updater, Settings& settings, QWidget* parent)
    : QDialog(parent), m_sheet(new UpdateSheet(model, updater, settings, this)) {
    setWindowTitle(QStringLiteral("Cập nhật Velmora"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_sheet);
}

} // namespace velmora
