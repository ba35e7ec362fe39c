// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/FilterChip.h"

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

// Paints a capsule button whose chosen look rests on m_active. That flag changes through
// setActive() alone, so a click does not select the chip until its owner calls that. Colours are
// worked out at each paint from the flag and the hover state.
FilterChip::FilterChip(const QString& title, bool active, QWidget* parent)
    : PaintedButton(parent), m_active(active) {
    setFont(Theme::labelStrong());
    setTitle(title);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void FilterChip::setTitle(const QString& title) {
    setText(title);
    setAccessibleName(title);
    updateGeometry();
}

void FilterChip::setActive(bool active) {
    if (m_active == active) return;
    m_active = active;
    update();
}

QColor FilterChip::fill() const {
    return m_active ? Theme::accentContainer : Theme::control;
}

QColor FilterChip::stroke() const {
    return m_active ? Painting::withOpacity(Theme::accent, 0.4) : Theme::divider;
}

QColor FilterChip::textColour() const {
    // The active test comes first, so a chosen chip keeps its text colour under the pointer.
    if (m_active) return Theme::onAccentContainer;
    if (isHovered()) return Theme::text;
    return Theme::secondary;
}

QSize FilterChip::sizeHint() const {
    // This is the text plus the 9 pixels paintContent() leaves at either end: a 40-pixel title
    // asks for 58.
    return {Painting::textWidth(font(), text()) + 18, height};
}

void FilterChip::addAccessibleState(QAccessible::State& state) const {
    // The base fills in its own state first; selected is then only added, not cleared.
    PaintedButton::addAccessibleState(state);
    if (m_active) state.selected = true;
}

QPainterPath FilterChip::focusShape() const {
    return Painting::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void FilterChip::paintContent(QPainter& painter) {
    const QRectF box(0, 0, width(), height);
    Painting::fillAndStroke(painter, box, height / 2.0, fill(), stroke());
    painter.setPen(textColour());
    painter.drawText(box.adjusted(9, 0, -9, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace velmora
