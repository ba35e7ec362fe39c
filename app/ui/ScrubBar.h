// SPDX-License-Identifier: GPL-3.0-or-later
// The thin track under the preview: how far the playhead is, and a press or a drag
// anywhere on it seeks there at once, every move one exact seek.
#pragma once

#include <QWidget>

#include "app/kit/AccessibleControl.h"

namespace velmora {

class AppModel;

class ScrubBar final : public QWidget, public AccessibleControl {
    Q_OBJECT

  public:
    static constexpr int height = 14, track = 3;

    explicit ScrubBar(AppModel& model, QWidget* parent = nullptr);

    double total() const { return m_total; }
    void setTotal(double seconds);
    // The played part of the track, 0 to 1.
    double fraction() const;

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleValueText() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;

    QSize sizeHint() const override { return {200, height}; }
    QSize minimumSizeHint() const override { return {1, height}; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void scrubTo(double x);

    AppModel& m_model;
    double m_total = 0;
};

} // namespace velmora
