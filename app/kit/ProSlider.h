// SPDX-License-Identifier: GPL-3.0-or-later
// A flat horizontal slider for a number inside a closed range, optionally held to whole
// multiples of a step. A click moves the knob to the pointer at once; a drag writes
// every step of the way; the end of a drag writes nothing. Up and Down adjust it by the
// step (a twentieth of the range without one); Left and Right are the window's.
//
// Values in, signals out: setValue() only draws; valueEdited() comes from the user alone.
#pragma once

#include <QWidget>

#include "app/kit/AccessibleControl.h"

namespace velmora {

class ProSlider : public QWidget, public AccessibleControl {
    Q_OBJECT

  public:
    static constexpr int height = 18, knob = 12;

    ProSlider(double lower, double upper, double step, QWidget* parent = nullptr);

    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    double step() const { return m_step; }
    double value() const { return m_value; }
    void setValue(double value);

    // The value written for a click or drag at x, in the slider's own pixels.
    double valueAt(double x) const;
    // The value one adjustment up (+1) or down (-1) from the current one.
    double adjusted(int direction) const;
    // The amount one adjustment moves by.
    double adjustAmount() const;
    // Where the knob's centre is drawn, in the slider's own pixels.
    double knobCentre() const;
    bool isDragging() const { return m_dragging; }

    // A value made a multiple of step: round(v * k) / k when k = 1 / step is whole (so
    // 7 steps of 0.1 give exactly 0.7), else step * round(v / step); halves round away
    // from zero. A step of 0 or less leaves the value as it is.
    static double stepped(double value, double step);

    // The looks for the kit gallery and tests, whatever the pointer does.
    void setForcedHover(bool hover);

    QAccessible::Role accessibleRole() const override { return QAccessible::Slider; }
    QString accessibleValueText() const override;
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;
    bool hasAccessibleNumber() const override { return true; }
    double accessibleNumber() const override { return m_value; }
    double accessibleMinimum() const override { return m_lower; }
    double accessibleMaximum() const override { return m_upper; }
    double accessibleStep() const override { return adjustAmount(); }
    void setAccessibleNumber(double value) override;

    QSize sizeHint() const override { return {160, height}; }
    QSize minimumSizeHint() const override { return {1, height}; }

  signals:
    void valueEdited(double value);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;

  private:
    void paintSlider(QPainter& painter);
    void edit(double value);
    // The usable width: the knob's centre travels from 6 to W - 6.
    double usableWidth() const;

    double m_lower, m_upper, m_step;
    double m_value;
    bool m_dragging = false;
    bool m_hover = false;
    bool m_forcedHover = false;
};

} // namespace velmora
