// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline strip of slide cards, transition tiles and the soundtrack.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;

class TimelinePanel final : public PlaceholderPanel {
    Q_OBJECT

  public:
    explicit TimelinePanel(AppModel& model, QWidget* parent = nullptr);

  private:
    AppModel& m_model;
};

} // namespace velmora
