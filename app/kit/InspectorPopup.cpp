// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorPopup.h"

#include <algorithm>

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {
// Paints a pill with its title at the left and a double chevron at the right. These measures enter
// the size hint, the cutting of the title and the painting alike, so the room asked for matches
// the room drawn in. setTitle() fixes the width anew for each title.
constexpr int padding = 12, spacing = 8, chevron = 10;
} // namespace

InspectorPopup::InspectorPopup(const QString& title, QWidget* parent) : PopupButton(parent) {
    setFont(Theme::labelStrong());
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTitle(title);
}

void InspectorPopup::setTitle(const QString& title) {
    setText(title);
    setAccessibleName(title);
    // The new text must be set before this, because sizeHint() measures text().
    setFixedWidth(sizeHint().width());
    update();
}

QSize InspectorPopup::sizeHint() const {
    // A 100-pixel title wants 24 + 100 + 8 + 10 = 142. Held up by minWidth, the pill has spare
    // room before the chevron; held down by maxWidth, shownTitle() cuts the title.
    const int wanted = padding * 2 + Painting::textWidth(font(), text()) + spacing + chevron;
    return {std::clamp(wanted, minWidth, maxWidth), height};
}

QString InspectorPopup::shownTitle() const {
    const int room = width() - padding * 2 - spacing - chevron;
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, room));
}

QColor InspectorPopup::fill() const {
    return isHovered() ? Theme::controlHover : Theme::control;
}

QPainterPath InspectorPopup::focusShape() const {
    return Painting::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5);
}

void InspectorPopup::paintContent(QPainter& painter) {
    const QRectF box = rect();
    Painting::fillAndStroke(painter, box, 12, fill(), Theme::divider);
    const int room = width() - padding * 2 - spacing - chevron;
    painter.setPen(Theme::text);
    painter.drawText(QRectF(padding, 0, room, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     shownTitle());
    Symbols::draw(painter, QRectF(width() - padding - chevron, 0, chevron, height), "chevron.up.chevron.down",
                  8, Theme::secondary);
}

} // namespace velmora
