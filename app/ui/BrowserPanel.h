// SPDX-License-Identifier: GPL-3.0-or-later
// The photo browser column: the open folder's photos, their filters and size.
// Its thumbnail size is a setting of its own.
#pragma once

#include "app/ui/PlaceholderPanel.h"

namespace velmora {

class AppModel;
class Settings;

class BrowserPanel final : public PlaceholderPanel {
    Q_OBJECT

  public:
    BrowserPanel(AppModel& model, Settings& settings, QWidget* parent = nullptr);

    static constexpr double defaultThumbSize = 96;
    // The thumbnail size in pixels, kept in the settings.
    double thumbSize() const;
    void setThumbSize(double pixels);

  private:
    AppModel& m_model;
    Settings& m_settings;
};

} // namespace velmora
