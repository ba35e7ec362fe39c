// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ExportSheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/kit/Settings.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/SettingKeys.h"

namespace velmora {

ExportSheet::ExportSheet(AppModel& model, Settings& settings, QString name, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_name(std::move(name)),
      m_folder(new QLabel(this)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);
    auto* title = new QLabel(QStringLiteral("Xuất video"), this);
    title->setFont(Theme::title());
    column->addWidget(title);
    m_folder->setTextFormat(Qt::PlainText);
    m_folder->setFont(Theme::label());
    column->addWidget(m_folder);
    column->addStretch(1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* cancel = new QPushButton(QStringLiteral("Huỷ"), this);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, [this] { m_model.setShowExport(false); });

    connect(&m_settings, &Settings::changed, this, [this](const QString& key) {
        if (key == SettingKey::exportFolder) showFolder();
    });
    showFolder();
}

QString ExportSheet::folderPath() const {
    return m_settings.stringValue(SettingKey::exportFolder);
}

void ExportSheet::setFolderPath(const QString& path) {
    m_settings.setValue(SettingKey::exportFolder, path);
}

void ExportSheet::showFolder() {
    const QString folder = folderPath();
    m_folder->setText(QStringLiteral("Thư mục: ") +
                      (folder.isEmpty() ? QStringLiteral("chưa chọn") : folder));
}

} // namespace velmora
