// SPDX-License-Identifier: GPL-3.0-or-later
// An on-off toggle drawn as a capsule chip, lit while on. No hover look; a click flips
// it at once. Announced as a check box with its label as the name.
#pragma once

#include "app/kit/PaintedButton.h"

namespace velmora {

class ChipToggle : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int height = 22;

    explicit ChipToggle(const QString& label, QWidget* parent = nullptr);

    QColor fill() const;
    QColor stroke() const;
    QColor textColour() const;
    QAccessible::Role accessibleRole() const override { return QAccessible::CheckBox; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;
};

} // namespace velmora
