// SPDX-License-Identifier: GPL-3.0-or-later
// A small sliding switch (36 x 20) with its label before it (a stretch between) or after
// it. The knob eases across in 0.1 s. Disabled, it draws at 0.45 and does not flip.
// Announced as a check box with the label as its name.
#pragma once

#include <QVariantAnimation>

#include "app/kit/PaintedButton.h"

namespace velmora {

class ProSwitch : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int trackWidth = 36, trackHeight = 20;

    ProSwitch(const QString& label, bool labelTrailing = false, QWidget* parent = nullptr);

    bool labelTrailing() const { return m_labelTrailing; }
    // The track's rectangle in the widget.
    QRectF trackRect() const;
    // 0 with the knob at the leading end, 1 at the trailing end.
    double knobPosition() const { return m_knob; }

    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QSize sizeHint() const override;
    double disabledOpacity() const override { return 0.45; }
    QPainterPath focusShape() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintContent(QPainter& painter) override;
    void checkStateSet() override;
    void nextCheckState() override;

  private:
    bool m_labelTrailing;
    double m_knob = 0;
    QVariantAnimation m_knobAnimation;
};

} // namespace velmora
