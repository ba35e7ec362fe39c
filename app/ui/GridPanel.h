// SPDX-License-Identifier: GPL-3.0-or-later
// The grid workspace: every slide as a large card, then the unused photos.
// Its thumbnail size is a setting of its own.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;
class Settings;

class GridPanel final : public PlaceholderPanel {
    Q_OBJECT

  public:
    GridPanel(AppModel& model, Settings& settings, QWidget* parent = nullptr);

    static constexpr double defaultThumbSize = 260;
    // The thumbnail size in pixels, kept in the settings.
    double thumbSize() const;
    void setThumbSize(double pixels);

  private:
    AppModel& m_model;
    Settings& m_settings;
};

} // namespace velmora
