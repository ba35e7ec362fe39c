// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/PaintedButton.h"

#include <QAccessibleActionInterface>
#include <QEvent>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include "app/kit/Kit.h"
#include "app/kit/Theme.h"

namespace velmora {

// Turns the state of a QAbstractButton into a look that subclasses fill in through paintContent().
// The pressed() and released() signals start an animation that moves m_press between 0 and 1, and
// each step repaints. paintEvent() derives scale and opacity from m_press, the enabled state and
// any forced look, then adds the focus ring. Enter, Return and screen-reader actions go through
// click(), so they take the same route as other presses.
PaintedButton::PaintedButton(QWidget* parent) : QAbstractButton(parent) {
    AccessibleControl::installFactory();
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::ArrowCursor);
    m_pressAnimation.setDuration(120);
    m_pressAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_pressAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_press = v.toDouble();
        update();
    });
    connect(this, &QAbstractButton::pressed, this, [this] { animatePress(true); });
    connect(this, &QAbstractButton::released, this, [this] { animatePress(false); });
}

bool PaintedButton::isHovered() const {
    // Being disabled wins even over a forced hover.
    return isEnabled() && (m_hover || m_forced.hover);
}

bool PaintedButton::isPressedLook() const {
    return isEnabled() && (isDown() || m_forced.pressed);
}

bool PaintedButton::showsFocus() const {
    return hasFocus() || m_forced.focus;
}

void PaintedButton::setForced(Forced forced) {
    m_forced = forced;
    m_pressAnimation.stop();
    // Jumps to the end value with the animation stopped, so a forced look is complete at the next
    // paint.
    m_press = isPressedLook() ? 1.0 : 0.0;
    update();
}

void PaintedButton::animatePress(bool down) {
    // For other buttons the animation never runs, and paintEvent() uses pressedOpacity() instead.
    if (!m_pressable) return;
    m_pressAnimation.stop();
    // Starts from the current value: a button released at 0.6 runs back from 0.6 without a jump.
    m_pressAnimation.setStartValue(m_press);
    m_pressAnimation.setEndValue(down ? 1.0 : 0.0);
    m_pressAnimation.start();
}

QPainterPath PaintedButton::focusShape() const {
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    return shape;
}

void PaintedButton::paintEvent(QPaintEvent*) {
    double opacity = isEnabled() ? 1.0 : disabledOpacity();
    double scale = 1.0;
    if (isPressedLook() || m_press > 0) {
        const double p = m_forced.pressed ? 1.0 : m_press;
        if (m_pressable) {
            // Halfway through a press, p = 0.5 gives a scale of 0.98 and an opacity factor of 0.9.
            if (!Kit::reducedMotion()) scale = 1.0 - 0.04 * p;
            opacity *= 1.0 - 0.2 * p;
        } else if (isPressedLook()) {
            opacity *= pressedOpacity();
        }
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto transform = [&](QPainter& target) {
        if (scale == 1.0) return;
        const QPointF centre = QRectF(rect()).center();
        // Moving the origin to the centre and back makes the button shrink around its middle. At
        // 0.96, one 100 wide loses 2 on either side.
        target.translate(centre);
        target.scale(scale, scale);
        target.translate(-centre);
    };
    if (opacity >= 1.0) {
        // Restoring afterwards keeps the scale and whatever paintContent() changed away from the
        // focus ring.
        painter.save();
        transform(painter);
        paintContent(painter);
        painter.restore();
    } else {
        // Dimmed as one picture, so a glyph over its disc is not dimmed twice.
        const qreal ratio = devicePixelRatioF();
        // Sized in device pixels to stay sharp: 30 by 20 at a ratio of 2 needs a 60 by 40 image,
        // drawn back at 30 by 20.
        QImage layer(size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            // The block ends this painter before the image is drawn.
            QPainter inner(&layer);
            inner.setRenderHint(QPainter::Antialiasing);
            // A painter on an image does not start with the widget's font, so text would differ
            // between the two branches.
            inner.setFont(font());
            transform(inner);
            paintContent(inner);
        }
        painter.setOpacity(opacity);
        painter.drawImage(QPointF(0, 0), layer);
        painter.setOpacity(1.0);
    }
    // Opacity and scale no longer apply here, so the ring keeps its full size and strength.
    if (showsFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::accent, 1));
        painter.drawPath(focusShape());
    }
}

bool PaintedButton::event(QEvent* event) {
    switch (event->type()) {
    // Hover events arrive because the constructor sets WA_Hover; the base class still receives
    // them below.
    case QEvent::HoverEnter:
        m_hover = true;
        update();
        break;
    case QEvent::HoverLeave:
        m_hover = false;
        update();
        break;
    case QEvent::EnabledChange:
        update();
        break;
    default:
        break;
    }
    return QAbstractButton::event(event);
}

void PaintedButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // A disabled button does not click, but the key is accepted all the same and goes no
        // further.
        if (isEnabled()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void PaintedButton::focusInEvent(QFocusEvent* event) {
    QAbstractButton::focusInEvent(event);
    // The ring depends on hasFocus(), so both focus changes need a repaint.
    update();
}

void PaintedButton::focusOutEvent(QFocusEvent* event) {
    QAbstractButton::focusOutEvent(event);
    update();
}

QStringList PaintedButton::accessibleActionNames() const {
    if (isCheckable()) return {QAccessibleActionInterface::toggleAction()};
    return {QAccessibleActionInterface::pressAction()};
}

void PaintedButton::doAccessibleAction(const QString& name) {
    // Either name clicks, whichever of the two accessibleActionNames() offered.
    if (name == QAccessibleActionInterface::pressAction() ||
        name == QAccessibleActionInterface::toggleAction())
        click();
}

void PaintedButton::addAccessibleState(QAccessible::State& state) const {
    if (isCheckable()) {
        state.checkable = true;
        state.checked = isChecked();
    }
}

} // namespace velmora
