// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AudioInspector.h"

namespace velmora {

AudioInspector::AudioInspector(AppModel& model, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Âm thanh"), 36, parent), m_model(model) {}

} // namespace velmora
