// SPDX-License-Identifier: GPL-3.0-or-later
// The model's status message as an alert over the main window: "Velmora", the
// message as plain text, and "OK". However it is dismissed, the message is cleared,
// so the next message shows a new alert. It never waits in an event loop of its own.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>

namespace velmora {

class AppModel;

class StatusAlert final : public QObject {
    Q_OBJECT

  public:
    StatusAlert(AppModel& model, QWidget& window);

    // The alert on screen, if any.
    QMessageBox* box() const { return m_box; }

  private:
    void follow();

    AppModel& m_model;
    QWidget& m_window;
    QPointer<QMessageBox> m_box;
};

} // namespace velmora
