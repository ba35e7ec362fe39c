// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorButton.h"

#include <algorithm>

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

// Paints a text pill, with an optional leading glyph, in colours that fill(), foreground() and
// stroke() work out at each paint from the kind, the destructive flag and the button's state. The
// kind is set here and does not change afterwards, which is why the height can be fixed once. Text
// and symbol decide the width that sizeHint() asks for.
InspectorButton::InspectorButton(const QString& text, Kind kind, bool destructive, QWidget* parent)
    : PaintedButton(parent), m_kind(kind), m_destructive(destructive) {
    setFont(Theme::labelStrong());
    setText(text);
    setAccessibleName(text);
    setFixedHeight(fixedHeight());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InspectorButton::setDestructive(bool destructive) {
    m_destructive = destructive;
    update();
}

void InspectorButton::setSymbol(std::string symbol) {
    m_symbol = std::move(symbol);
    // Gaining or losing a glyph changes the hinted width by glyphRoom, so the layout must hear of
    // it as well.
    updateGeometry();
    update();
}

QColor InspectorButton::fill() const {
    switch (m_kind) {
    case Kind::prominent:
        // This fill does not react to the pointer; the prominent kind shows hover in its stroke
        // instead.
        return isEnabled() ? Theme::accentContainer : Painting::withOpacity(Theme::accentContainer, 0.4);
    case Kind::normal:
        return isHovered() ? Theme::controlHover : Theme::control;
    case Kind::quiet:
        return isHovered() ? Theme::control : Theme::panel;
    }
    return Theme::control;
}

QColor InspectorButton::foreground() const {
    // Disabled is tested before destructive, so a disabled destructive button is drawn faint and
    // not in the danger colour.
    if (!isEnabled()) return Theme::tertiary;
    if (m_destructive) return Theme::danger;
    switch (m_kind) {
    case Kind::prominent:
        return Theme::onAccentContainer;
    case Kind::quiet:
        return isHovered() ? Theme::text : Theme::secondary;
    case Kind::normal:
        return Theme::text;
    }
    return Theme::text;
}

QColor InspectorButton::stroke() const {
    if (m_kind == Kind::prominent) return Painting::withOpacity(Theme::accent, isHovered() ? 0.8 : 0.4);
    return Theme::divider;
}

QPainterPath InspectorButton::focusShape() const {
    // The radius is the pill's 12 less the half-pixel inset, which keeps the focus outline
    // parallel to the corners.
    return Painting::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5);
}

QSize InspectorButton::sizeHint() const {
    return {Painting::textWidth(font(), text()) + 24 + (m_symbol.empty() ? 0 : glyphRoom), fixedHeight()};
}

void InspectorButton::paintContent(QPainter& painter) {
    const QRectF box = rect();
    Painting::fillAndStroke(painter, box, 12, fill(), stroke());
    painter.setPen(foreground());
    const int room = m_symbol.empty() ? 0 : glyphRoom;
    // The 24 pixels are the 12 of padding at either end. The floor of 0 covers a button narrower
    // than its padding and glyph.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, width() - 24 - room));
    if (room == 0) {
        painter.drawText(box.adjusted(12, 0, -12, 0), Qt::AlignCenter | Qt::TextSingleLine, shown);
        return;
    }
    // The glyph and the text are centred together.
    const double content = room + fontMetrics().horizontalAdvance(shown);
    // For a 120-pixel button with a 50-pixel text, content is 19 + 50 = 69 and left is 25.5, so
    // the text starts at 44.5. At the hinted width of 93, left comes to exactly the padding of 12.
    const double left = std::max(12.0, (box.width() - content) / 2);
    Symbols::draw(painter, QRectF(left, 0, glyphSize, box.height()), m_symbol, 11, foreground());
    painter.drawText(QRectF(left + room, 0, box.width() - left - room, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace velmora
