// SPDX-License-Identifier: GPL-3.0-or-later
// The update dialog's content: what the updater is doing or found, the automatic
// check switch (a setting) and the way out. Only the updater closes it.
#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace velmora {

class AppModel;
class Settings;
class Updater;

class UpdateSheet final : public QWidget {
    Q_OBJECT

  public:
    UpdateSheet(AppModel& model, Updater& updater, Settings& settings, QWidget* parent = nullptr);

    // Automatic checks at launch, kept in the settings.
    bool autoCheck() const;
    void setAutoCheck(bool on);

  private:
    void showPhase();

    AppModel& m_model;
    Updater& m_updater;
    Settings& m_settings;
    QLabel* m_title;
    QLabel* m_detail;
    QCheckBox* m_autoCheck;
};

} // namespace velmora
