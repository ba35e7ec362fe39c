// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AudioPanel.h"

namespace velmora {

AudioPanel::AudioPanel(AppModel& model, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Chi tiết âm thanh"), 36, parent), m_model(model) {}

} // namespace velmora
