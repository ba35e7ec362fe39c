// SPDX-License-Identifier: GPL-3.0-or-later
// The caption-suggestion panel: a 300-px popup beside its button, drawn from a
// SuggestTextModel. A header, then the progress, a warning note (with the way to
// the settings file when suggestions are turned off) or one row per line, and
// "Gợi ý khác". Every line and note comes from outside and is shown as plain text.
#pragma once

#include <QFrame>
#include <QList>

class QLabel;
class QVBoxLayout;

namespace velmora {

class InspectorButton;
class InspectorNote;
class PaintedButton;
class SuggestTextModel;
class SymbolInspectorButton;

class SuggestTextPanel final : public QFrame {
    Q_OBJECT

  public:
    static constexpr int panelWidth = 300;

    explicit SuggestTextPanel(SuggestTextModel& model, QWidget* parent = nullptr);

    // What is on screen, for the tests.
    QWidget* progressRow() const { return m_progress; }
    InspectorNote* note() const { return m_note; }
    QLabel* hint() const { return m_hint; }
    InspectorButton* settingsButton() const { return m_settings; }
    QList<PaintedButton*> lineButtons() const { return m_lines; }
    SymbolInspectorButton* againButton() const { return m_again; }

  signals:
    // Hidden by the user (a click outside, Escape) or by the model.
    void closed();

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void showState();

    SuggestTextModel& m_model;
    QVBoxLayout* m_body;
    QWidget* m_progress;
    InspectorNote* m_note = nullptr;
    QLabel* m_hint;
    InspectorButton* m_settings;
    QWidget* m_linesColumn;
    QVBoxLayout* m_linesLayout;
    QList<PaintedButton*> m_lines;
    SymbolInspectorButton* m_again;
};

} // namespace velmora
