// SPDX-License-Identifier: GPL-3.0-or-later
// The update sheet over the main window, window-modal. The user cannot dismiss it:
// Escape runs the phase's Escape button (or nothing), Return its default button,
// and the window manager's close does nothing. The updater closes it.
#pragma once

#include <QDialog>

namespace velmora {

class AppModel;
class Desktop;
class Settings;
class UpdateSheet;
class Updater;

class UpdateDialog final : public QDialog {
    Q_OBJECT

  public:
    UpdateDialog(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop, QWidget* parent);

    UpdateSheet* sheet() const { return m_sheet; }

  public slots:
    void reject() override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    UpdateSheet* m_sheet;
};

} // namespace velmora
