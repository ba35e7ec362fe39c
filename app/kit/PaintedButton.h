// SPDX-License-Identifier: GPL-3.0-or-later
// The base of the kit's painted buttons: hover, press and focus looks, keyboard and
// screen-reader behaviour shared by all of them.
//
// - Focus only by Tab, so a click on a button never pulls the focus out of a text field;
//   a focused control shows a one-pixel accent ring.
// - Enter and Return click, like Space (which the window's key monitor may keep for itself).
// - A disabled button shows no hover look and takes no input.
// - A pressable button shrinks to 0.96 (unless the kit asks for reduced motion) and dims
//   to 0.8 while pressed, easing out over 120 ms.
// - The signals are QAbstractButton's: clicked() comes from the user only; setChecked()
//   from the program draws the new state and emits toggled() but never clicked().
#pragma once

#include <QAbstractButton>
#include <QPainterPath>
#include <QVariantAnimation>

#include "app/kit/AccessibleControl.h"

namespace velmora {

class PaintedButton : public QAbstractButton, public AccessibleControl {
    Q_OBJECT

  public:
    // Looks shown whatever the pointer and the keyboard do: for the kit gallery and tests.
    struct Forced {
        bool hover = false;
        bool pressed = false;
        bool focus = false;
    };

    explicit PaintedButton(QWidget* parent = nullptr);

    bool isHovered() const;
    // Drawn as pressed (also while the press animation runs back).
    bool isPressedLook() const;
    bool showsFocus() const;
    void setForced(Forced forced);

    // 0 at rest, 1 fully pressed; follows the press animation of a pressable button.
    double pressProgress() const { return m_press; }

    QAccessible::Role accessibleRole() const override { return QAccessible::Button; }
    QStringList accessibleActionNames() const override;
    void doAccessibleAction(const QString& name) override;
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    // Pressable buttons shrink and dim; the others draw their own pressed look.
    void setPressable(bool pressable) { m_pressable = pressable; }
    // The control's own drawing, at full strength and size; the base applies the press
    // look and the disabled opacity to it as one picture, then adds the focus ring.
    virtual void paintContent(QPainter& painter) = 0;
    // Where the focus ring runs, in widget coordinates.
    virtual QPainterPath focusShape() const;
    // The strength of the whole control while disabled (1: it draws its own disabled look).
    virtual double disabledOpacity() const { return 1.0; }
    // The strength of the whole control while pressed, for buttons that are not pressable.
    virtual double pressedOpacity() const { return 1.0; }

    void paintEvent(QPaintEvent* event) override;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void animatePress(bool down);

    bool m_hover = false;
    bool m_pressable = false;
    Forced m_forced;
    double m_press = 0;
    QVariantAnimation m_pressAnimation;
};

} // namespace velmora
