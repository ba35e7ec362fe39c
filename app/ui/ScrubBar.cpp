// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ScrubBar.h"

#include <algorithm>

#include <QAccessibleActionInterface>
#include <QMouseEvent>
#include <QPainter>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"

namespace velmora {

// Draws the model's current time as a share of a total set from outside, and turns mouse positions
// and accessibility actions into seeks. The bar stores no position of its own: a seek goes to the
// model, whose time signal then triggers the repaint. Until a positive total is set, the bar shows
// nothing played and ignores the mouse.
ScrubBar::ScrubBar(AppModel& model, QWidget* parent) : QWidget(parent), m_model(model) {
    AccessibleControl::installFactory();
    setAccessibleName(QStringLiteral("Thanh tua"));
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_model, &AppModel::currentTimeChanged, this, [this] { update(); });
}

void ScrubBar::setTotal(double seconds) {
    if (seconds == m_total) return;
    m_total = seconds;
    update();
}

double ScrubBar::fraction() const {
    // The negated test also catches NaN, so the division never sees an unusable total.
    if (!(m_total > 0)) return 0;
    return std::clamp(m_model.currentTime() / m_total, 0.0, 1.0);
}

QString ScrubBar::accessibleValueText() const {
    return timecode(m_model.currentTime(), 30);
}

QStringList ScrubBar::accessibleActionNames() const {
    return {QAccessibleActionInterface::increaseAction(), QAccessibleActionInterface::decreaseAction()};
}

void ScrubBar::doAccessibleAction(const QString& name) {
    const double now = m_model.currentTime();
    // One-second steps held within the total: 59.5 of 60 goes to 60.
    if (name == QAccessibleActionInterface::increaseAction())
        m_model.seek(std::min(now + 1, m_total));
    else if (name == QAccessibleActionInterface::decreaseAction())
        m_model.seek(std::max(now - 1, 0.0));
}

void ScrubBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::well);
    // Along the bottom edge: 14 - 3 puts its top at y = 11.
    const QRectF line(0, height - track, width(), track);
    painter.fillRect(line, Theme::divider);
    painter.fillRect(QRectF(line.left(), line.top(), line.width() * fraction(), track), Theme::accent);
}

void ScrubBar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    scrubTo(event->position().x());
}

void ScrubBar::mouseMoveEvent(QMouseEvent* event) {
    // Move events carry no button(), so the held ones are tested.
    if (!(event->buttons() & Qt::LeftButton)) return;
    scrubTo(event->position().x());
}

void ScrubBar::scrubTo(double x) {
    if (!(m_total > 0) || width() <= 0) return;
    // A drag can leave the widget; at width 200 and total 120, x = 50 seeks to 30 and x = 250 to
    // 120.
    const double ratio = std::clamp(x / width(), 0.0, 1.0);
    m_model.seek(m_total * ratio);
}

} // namespace velmora
