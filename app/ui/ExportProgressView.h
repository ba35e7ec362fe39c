// SPDX-License-Identifier: GPL-3.0-or-later
// The running export: its phase and progress, and the cancel button.
#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

class AppModel;

class ExportProgressView final : public QWidget {
    Q_OBJECT

  public:
    explicit ExportProgressView(AppModel& model, QWidget* parent = nullptr);

  private:
    void showProgress();

    AppModel& m_model;
    QLabel* m_phase;
};

} // namespace velmora
