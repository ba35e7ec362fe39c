// SPDX-License-Identifier: GPL-3.0-or-later
// The update sheet over the main window. Nobody dismisses it but the updater: Escape
// and the close button do nothing.
#pragma once

#include <QDialog>

namespace velmora {

class AppModel;
class Settings;
class UpdateSheet;
class Updater;

class UpdateDialog final : public QDialog {
    Q_OBJECT

  public:
    UpdateDialog(AppModel& model, Updater& updater, Settings& settings, QWidget* parent);

    UpdateSheet* sheet() const { return m_sheet; }

  public slots:
    void reject() override {}

  private:
    UpdateSheet* m_sheet;
};

} // namespace velmora
