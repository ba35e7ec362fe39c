// SPDX-License-Identifier: GPL-3.0-or-later
// The centre of the audio workspace: the waveform card and its transport.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;

class AudioPanel final : public PlaceholderPanel {
    Q_OBJECT

  public:
    explicit AudioPanel(AppModel& model, QWidget* parent = nullptr);

  private:
    AppModel& m_model;
};

} // namespace velmora
