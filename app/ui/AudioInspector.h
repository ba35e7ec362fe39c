// SPDX-License-Identifier: GPL-3.0-or-later
// The music details column of the audio workspace.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;

class AudioInspector final : public PlaceholderPanel {
    Q_OBJECT

  public:
    explicit AudioInspector(AppModel& model, QWidget* parent = nullptr);

  private:
    AppModel& m_model;
};

} // namespace velmora
