// SPDX-License-Identifier: GPL-3.0-or-later
// The preview viewer: header, picture, transport and scrub bars.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;

class ViewerPanel final : public PlaceholderPanel {
    Q_OBJECT

  public:
    explicit ViewerPanel(AppModel& model, QWidget* parent = nullptr);

  private:
    AppModel& m_model;
};

} // namespace velmora
