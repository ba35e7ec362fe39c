// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/TimelinePanel.h"

namespace velmora {

TimelinePanel::TimelinePanel(AppModel& model, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Timeline"), 36, parent), m_model(model) {}

} // namespace velmora
