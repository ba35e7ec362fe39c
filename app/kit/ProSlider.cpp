// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ProSlider.h"

#include <algorithm>
#include <cmath>

#include <QAccessibleActionInterface>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

// Turns pointer positions, arrow keys and accessibility requests into values, and draws the track
// and knob from the result. User changes are rounded to the step, clamped to the range and passed
// to edit(), which stores, repaints and signals. An upper end below the lower one is raised to it,
// which keeps every clamp valid. The current value itself may lie outside the range or be NaN; the
// drawing and adjusting code allows for that.
ProSlider::ProSlider(double lower, double upper, double step, QWidget* parent)
    : QWidget(parent), m_lower(lower), m_upper(std::max(lower, upper)), m_step(step), m_value(lower) {
    AccessibleControl::installFactory();
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProSlider::setValue(double value) {
    // NaN never equals itself, so the second test is what stops repeated NaN values from
    // repainting each time.
    if (value == m_value || (std::isnan(value) && std::isnan(m_value))) return;
    m_value = value;
    update();
}

double ProSlider::stepped(double value, double step) {
    // Written as a negation so that a NaN step also leaves the value alone.
    if (!(step > 0)) return value;
    const double inverse = 1.0 / step;
    const double whole = std::round(inverse);
    // The tolerance absorbs the rounding error of the division. Step 0.25 gives whole = 4, so 0.6
    // becomes round(2.4) / 4 = 0.5. Step 5 has the inverse 0.2 and takes the last line: 12 becomes
    // 5 * round(2.4) = 10.
    if (whole >= 1 && std::abs(inverse - whole) <= 1e-9 * whole) return std::round(value * whole) / whole;
    return step * std::round(value / step);
}

double ProSlider::usableWidth() const {
    // At least 1, because valueAt() divides by it even when the widget is narrower than the knob.
    return std::max(double(width()) - knob, 1.0);
}

double ProSlider::valueAt(double x) const {
    const double w = usableWidth();
    // At width 160 the usable width is 148; x = 80 gives p = 74, the middle of the range.
    // Positions within half a knob of either edge give that end.
    const double p = std::clamp(x - knob / 2.0, 0.0, w);
    const double v = m_lower + (p / w) * (m_upper - m_lower);
    // Clamped after rounding, which can leave the range: with 0 to 1 and step 0.6, the right end
    // rounds to 1.2 and comes back to 1.
    return std::clamp(stepped(v, m_step), m_lower, m_upper);
}

double ProSlider::adjustAmount() const {
    return m_step > 0 ? m_step : (m_upper - m_lower) / 20;
}

double ProSlider::adjusted(int direction) const {
    // A value that is not a number starts from the lower end, where it is drawn.
    const double from = std::isfinite(m_value) ? m_value : m_lower;
    // The sum is rounded, so a value between steps lands on one: 0.34 with step 0.1 goes up to 0.4
    // and down to 0.2.
    const double v = from + direction * adjustAmount();
    return std::clamp(stepped(v, m_step), m_lower, m_upper);
}

double ProSlider::knobCentre() const {
    double f = 0;
    if (std::isfinite(m_value))
        f = (std::clamp(m_value, m_lower, m_upper) - m_lower) / std::max(m_upper - m_lower, 0.0001);
    return usableWidth() * f + knob / 2.0;
}

// Emits even if the value is the same, as when a drag stays within one step. The value is stored
// first, so a listener that passes it back to setValue() changes nothing.
void ProSlider::edit(double value) {
    m_value = value;
    update();
    emit valueEdited(value);
}

void ProSlider::setForcedHover(bool hover) {
    m_forcedHover = hover;
    update();
}

QString ProSlider::accessibleValueText() const {
    const double shown = std::isfinite(m_value) ? m_value : m_lower;
    return QString::number(shown, 'f', m_step >= 1 ? 0 : 1);
}

QStringList ProSlider::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void ProSlider::doAccessibleAction(const QString& name) {
    if (name == QAccessibleActionInterface::increaseAction()) edit(adjusted(1));
    if (name == QAccessibleActionInterface::decreaseAction()) edit(adjusted(-1));
}

void ProSlider::setAccessibleNumber(double value) {
    if (!std::isfinite(value)) return;
    edit(std::clamp(stepped(value, m_step), m_lower, m_upper));
}

void ProSlider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (isEnabled()) return paintSlider(painter);
    // Dimmed as one picture, so the knob over the track is not dimmed twice.
    QImage layer(size() * devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    // Lets paintSlider() keep working in logical pixels on the denser image.
    layer.setDevicePixelRatio(devicePixelRatioF());
    layer.fill(Qt::transparent);
    {
        // The inner painter has to finish before the layer is drawn, hence the block.
        QPainter inner(&layer);
        paintSlider(inner);
    }
    painter.setOpacity(0.4);
    painter.drawImage(QPointF(0, 0), layer);
}

void ProSlider::paintSlider(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const double mid = height / 2.0;
    const double centre = knobCentre();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::controlHover);
    painter.drawPath(Painting::capsule(QRectF(0, mid - 1.5, width(), 3)));
    painter.setBrush(Theme::accent);
    painter.drawPath(Painting::capsule(QRectF(0, mid - 1.5, std::max(0.0, centre), 3)));

    // The knob's radius grows from 6 to 6.6 under the pointer or during a drag.
    const double scale = (m_dragging || ((m_hover || m_forcedHover) && isEnabled())) ? 1.1 : 1.0;
    const double r = knob / 2.0 * scale;
    painter.setBrush(Painting::withOpacity(Qt::black, 0.7 * 0.5));
    painter.drawEllipse(QPointF(centre, mid + 1), r + 0.75, r + 0.75);
    painter.setBrush(Theme::text);
    painter.drawEllipse(QPointF(centre, mid), r, r);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::window, 1));
    // Inset by half the pen's width, which keeps the outline inside the knob.
    painter.drawEllipse(QPointF(centre, mid), r - 0.5, r - 0.5);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent, 1));
        painter.drawEllipse(QPointF(centre, mid), r + 1.5, r + 1.5);
    }
}

void ProSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    m_dragging = true;
    edit(valueAt(event->position().x()));
}

void ProSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return QWidget::mouseMoveEvent(event);
    edit(valueAt(event->position().x()));
}

void ProSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    m_dragging = false;
    update();
}

void ProSlider::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Up) return edit(adjusted(1));
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_Down) return edit(adjusted(-1));
    QWidget::keyPressEvent(event);
}

bool ProSlider::event(QEvent* event) {
    // WA_Hover, set in the constructor, makes Qt send these events. They still go on to the base
    // class.
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave) {
        m_hover = event->type() == QEvent::HoverEnter;
        update();
    }
    return QWidget::event(event);
}

} // namespace velmora
