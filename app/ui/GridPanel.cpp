// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/GridPanel.h"

#include "app/kit/Settings.h"
#include "app/ui/SettingKeys.h"

namespace velmora {

GridPanel::GridPanel(AppModel& model, Settings& settings, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Lưới slide"), 44, parent), m_model(model), m_settings(settings) {}

double GridPanel::thumbSize() const {
    return m_settings.doubleValue(SettingKey::gridThumbSize, defaultThumbSize);
}

void GridPanel::setThumbSize(double pixels) {
    m_settings.setValue(SettingKey::gridThumbSize, pixels);
}

} // namespace velmora
