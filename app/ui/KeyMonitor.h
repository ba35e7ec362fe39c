// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's single keys: Space plays or pauses, Backspace and Delete remove
// the selected slides, ← and → step between slides, Home goes back to the start,
// Alt+← and Alt+→ move the selected slide. One application-wide event filter that
// acts only while the main window itself has the keyboard: no modal dialog, no open
// menu, no text field with the focus, no export running. Anything else passes on.
#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace velmora {

class AppModel;

class KeyMonitor final : public QObject {
    Q_OBJECT

  public:
    KeyMonitor(AppModel& model, QWidget& window, QObject* parent = nullptr);
    ~KeyMonitor() override;

    // Starts watching the application's keys; a second call does nothing.
    void install();
    bool isInstalled() const { return m_installed; }

    // True when the key was one of ours and has been acted on.
    bool handle(const QKeyEvent& event);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool mayAct() const;

    AppModel& m_model;
    QWidget& m_window;
    bool m_installed = false;
};

} // namespace velmora
