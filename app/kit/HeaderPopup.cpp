// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/HeaderPopup.h"

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {
// Paints a title at the left and a small chevron at the right edge. The 5-pixel gap and the
// chevron's width enter both sizeHint() and paintContent(), so at the hinted width the title gets
// the room it was measured for. setTitle() keeps the text, the accessible name and the layout in
// step.
constexpr int chevron = 10;
} // namespace

HeaderPopup::HeaderPopup(const QString& title, const QString& help, QWidget* parent) : PopupButton(parent) {
    setFont(Theme::labelStrong());
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(help);
    setTitle(title);
}

void HeaderPopup::setTitle(const QString& title) {
    setText(title);
    setAccessibleName(title);
    updateGeometry();
    update();
}

QColor HeaderPopup::textColour() const {
    return isHovered() ? Theme::text : Theme::secondary;
}

QSize HeaderPopup::sizeHint() const {
    return {Painting::textWidth(font(), text()) + 5 + chevron, height};
}

void HeaderPopup::paintContent(QPainter& painter) {
    // A 60-pixel title hints 60 + 5 + 10 = 75, which leaves 60 here; squeezed to 65, the title is
    // cut to 50.
    const int textWidth = width() - 5 - chevron;
    painter.setPen(textColour());
    painter.drawText(QRectF(0, 0, textWidth, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textWidth));
    Symbols::draw(painter, QRectF(width() - chevron, 0, chevron, height), "chevron.down", 8, textColour());
}

} // namespace velmora
