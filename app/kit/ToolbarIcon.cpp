// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ToolbarIcon.h"

#include <QPainter>

#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

// Paints a round button from its hover, active, standalone and enabled states, which fill() and
// glyphColour() turn into colours on each paint. The focus outline and the clickable area follow
// the same circle.
ToolbarIcon::ToolbarIcon(std::string symbol, const QString& help, bool standalone, QWidget* parent)
    : PaintedButton(parent), m_symbol(std::move(symbol)), m_standalone(standalone) {
    setPressable(true);
    setFixedSize(size, size);
    setHelp(help);
}

void ToolbarIcon::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    update();
}

void ToolbarIcon::setHelp(const QString& help) {
    setToolTip(help);
    setAccessibleName(help);
}

// Active comes before hover, so a lit icon does not change its disc under the pointer.
QColor ToolbarIcon::fill() const {
    if (m_active) return Theme::accentContainer;
    if (m_standalone) return isHovered() ? Theme::accentContainer : Theme::control;
    return isHovered() ? Theme::controlHover : QColor(Qt::transparent);
}

QColor ToolbarIcon::glyphColour() const {
    // Tested first, so an icon that is both disabled and active keeps its lit disc but has a dim
    // glyph.
    if (!isEnabled()) return Theme::tertiary;
    if (m_active) return Theme::onAccentContainer;
    if (isHovered() || m_standalone) return Theme::text;
    return Theme::secondary;
}

void ToolbarIcon::addAccessibleState(QAccessible::State& state) const {
    PaintedButton::addAccessibleState(state);
    if (m_active) state.selected = true;
}

void ToolbarIcon::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    const QColor disc = fill();
    if (disc.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(disc);
        painter.drawEllipse(box);
    }
    // Half a pixel inwards, the one-pixel ring lies wholly inside the widget instead of being cut
    // at its edge.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_standalone) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Theme::divider, 1));
        painter.drawEllipse(inner);
    }
    Symbols::draw(painter, box, m_symbol, 12, glyphColour());
}

QPainterPath ToolbarIcon::focusShape() const {
    QPainterPath shape;
    shape.addEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return shape;
}

bool ToolbarIcon::hitButton(const QPoint& position) const {
    // Measures from the middle of the pixel. The limit is 14 * 14 = 196: the corner pixel (0, 0)
    // gives 364.5 and misses, while (14, 0) gives 182.5 and hits.
    const QPointF d = QPointF(position) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= size * size / 4.0;
}

} // namespace velmora
