// SPDX-License-Identifier: GPL-3.0-or-later
// The running export: the file being written, the moving bar until the first report,
// then the fraction, the phase, the speed and the time left; and the cancel button.
#pragma once

#include <optional>

#include <QWidget>

#include "engine/render/RenderProgress.h"

class QLabel;
class QProgressBar;

namespace velmora {

class AppModel;
class ElidedLabel;
class InspectorButton;

class ExportProgressView final : public QWidget {
    Q_OBJECT

  public:
    explicit ExportProgressView(AppModel& model, QWidget* parent = nullptr);

    // "42% · 57 fps · còn 0:31", the same digits in every locale.
    static QString figures(const slideengine::RenderProgress& progress);
    // Raises the running export's cancel flag; nothing when none runs.
    void cancel();

    QProgressBar* bar() const { return m_bar; }
    QLabel* phase() const { return m_phase; }
    QLabel* figuresLabel() const { return m_figures; }
    ElidedLabel* fileName() const { return m_file; }
    InspectorButton* cancelButton() const { return m_cancel; }

  private:
    void showProgress();

    AppModel& m_model;
    ElidedLabel* m_file;
    QProgressBar* m_bar;
    QLabel* m_phase;
    QLabel* m_figures;
    InspectorButton* m_cancel;
};

} // namespace velmora
