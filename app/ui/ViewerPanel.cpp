// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ViewerPanel.h"

namespace velmora {

ViewerPanel::ViewerPanel(AppModel& model, QWidget* parent)
    : PlaceholderPanel(QStringLiteral("Xem trước"), 36, parent), m_model(model) {}

} // namespace velmora
