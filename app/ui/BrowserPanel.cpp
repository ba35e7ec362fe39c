// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/BrowserPanel.h"

#include "app/kit/Settings.h"
#include "app/ui/SettingKeys.h"

namespace velmora {

BrowserPanel::BrowserPanel(AppModel& model, Settings& settings, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Thư viện"), 36, parent), m_model(model), m_settings(settings) {}

double BrowserPanel::thumbSize() const {
    return m_settings.doubleValue(SettingKey::browserThumbSize, defaultThumbSize);
}

void BrowserPanel::setThumbSize(double pixels) {
    m_settings.setValue(SettingKey::browserThumbSize, pixels);
}

} // namespace velmora
