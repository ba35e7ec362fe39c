// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/SymbolInspectorButton.h"

#include <algorithm>

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"

namespace velmora {

namespace {
// Sizes and paints a button whose glyph and label are centred as one group. The size hint asks for
// room for the full label, while painting works from the actual width and shortens the label when
// it does not fit. Both add up the same constants, so the two sums must change together.
constexpr int glyphBox = 16, gap = 6, padding = 12;
constexpr double glyphSize = 12;
} // namespace

SymbolInspectorButton::SymbolInspectorButton(std::string symbol, const QString& text, Kind kind,
                                             QWidget* parent)
    : InspectorButton(text, kind, false, parent), m_symbol(std::move(symbol)) {}

QSize SymbolInspectorButton::sizeHint() const {
    return {Painting::textWidth(font(), text()) + glyphBox + gap + 2 * padding, fixedHeight()};
}

void SymbolInspectorButton::paintContent(QPainter& painter) {
    const QRectF box = rect();
    Painting::fillAndStroke(painter, box, 12, fill(), stroke());
    // At a width of 100 this leaves 100 - 24 - 16 - 6 = 54 pixels for the label; the clamp keeps a
    // very narrow button from going negative.
    const int room = std::max(0, width() - 2 * padding - glyphBox - gap);
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, room);
    const int textWidth = std::min(room, fontMetrics().horizontalAdvance(shown));
    const double left = (width() - (glyphBox + gap + textWidth)) / 2.0;
    Symbols::draw(painter, QRectF(left, (height() - glyphBox) / 2.0, glyphBox, glyphBox), m_symbol, glyphSize,
                  foreground());
    painter.setPen(foreground());
    painter.drawText(QRectF(left + glyphBox + gap, 0, textWidth + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace velmora
