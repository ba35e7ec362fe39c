// SPDX-License-Identifier: GPL-3.0-or-later
// The inspector column with its slide, project and export pages, following the model's inspector tab.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;

class InspectorPanel final : public PlaceholderPanel {
    Q_OBJECT

  public:
    explicit InspectorPanel(AppModel& model, QWidget* parent = nullptr);

  private:
    AppModel& m_model;
};

} // namespace velmora
