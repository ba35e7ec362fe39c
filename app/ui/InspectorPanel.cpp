// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/InspectorPanel.h"

namespace velmora {

InspectorPanel::InspectorPanel(AppModel& model, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Dự án"), 36, parent), m_model(model) {}

} // namespace velmora
