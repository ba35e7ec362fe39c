// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/IconButton.h"

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

// Paints one glyph in a round button of fixed size, with a disc behind it under the pointer. The
// glyph's colour follows the enabled, active and hover states at each paint. Clicks are tested
// against the same circle, so the corners of the square widget do not respond.
IconButton::IconButton(std::string symbol, const QString& help, QWidget* parent)
    : PaintedButton(parent), m_symbol(std::move(symbol)) {
    setPressable(true);
    setFixedSize(size, size);
    setHelp(help);
}

void IconButton::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    // The accessible name falls back to the symbol when the help is empty, so it has to be worked
    // out again or it would keep the old symbol.
    setHelp(m_help);
    update();
}

void IconButton::setHelp(const QString& help) {
    m_help = help;
    setToolTip(help);
    setAccessibleName(help.isEmpty() ? QString::fromStdString(m_symbol) : help);
}

void IconButton::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    update();
}

QColor IconButton::glyphColour() const {
    // The order sets the precedence: disabled over active, active over hover.
    if (!isEnabled()) return Painting::withOpacity(Theme::tertiary, 0.6);
    if (m_active) return Theme::accent;
    if (isHovered()) return Theme::text;
    return Theme::secondary;
}

void IconButton::addAccessibleState(QAccessible::State& state) const {
    PaintedButton::addAccessibleState(state);
    if (m_active) state.selected = true;
}

void IconButton::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    if (isHovered()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::control);
        painter.drawEllipse(box);
    }
    Symbols::draw(painter, box, m_symbol, 12, glyphColour());
}

QPainterPath IconButton::focusShape() const {
    QPainterPath shape;
    shape.addEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return shape;
}

bool IconButton::hitButton(const QPoint& position) const {
    // The half pixel measures from the pixel's centre. With size 26 the limit is 169: pixel (0, 0)
    // gives 312.5 and misses, pixel (13, 0) gives 156.5 and hits.
    const QPointF d = QPointF(position) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= size * size / 4.0;
}

} // namespace velmora
