// SPDX-License-Identifier: GPL-3.0-or-later
// The update sheet's content, drawn from the updater's phase: the title, the text
// under it (every text plain, wrapping, never cut), the release notes, a progress
// bar while work runs, the "Tự kiểm tra" switch and the phase's buttons. Buttons
// and keys go through UpdateSheetController; nothing here writes to the updater.
#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QHBoxLayout;
class QVBoxLayout;

namespace velmora {

class AppModel;
class Desktop;
class InspectorButton;
class ProSwitch;
class Settings;
class UpdateSheetController;
class Updater;

class UpdateSheet final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int sheetWidth = 460;

    UpdateSheet(AppModel& model, Updater& updater, Settings& settings, Desktop& desktop,
                QWidget* parent = nullptr);

    UpdateSheetController& controller() const { return *m_controller; }

    // What is on screen, for the tests.
    QLabel* title() const { return m_title; }
    QLabel* detail() const { return m_detail; }
    QList<QLabel*> noteLabels() const { return m_notes; }
    QProgressBar* progress() const { return m_progress; }
    ProSwitch* autoCheckSwitch() const { return m_autoCheck; }
    QList<InspectorButton*> buttons() const { return m_buttons; }

  signals:
    // The content changed size: the dialog fits itself to it.
    void relaidOut();

  private:
    void showContent();
    void showAutoCheck();

    Settings& m_settings;
    UpdateSheetController* m_controller;
    QLabel* m_title;
    QLabel* m_detail;
    QWidget* m_notesColumn;
    QVBoxLayout* m_notesLayout;
    QList<QLabel*> m_notes;
    QProgressBar* m_progress;
    ProSwitch* m_autoCheck;
    QHBoxLayout* m_buttonRow;
    QList<InspectorButton*> m_buttons;
};

} // namespace velmora
