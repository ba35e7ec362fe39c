// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/Badge.h"

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

// Draws a short text centred in a filled capsule whose size follows that text. The constructor
// sets the font first because sizeHint() measures with the widget's font, and setText() then asks
// for a new layout and a repaint.
Badge::Badge(const QString& text, QWidget* parent) : QWidget(parent) {
    setFont(Theme::labelStrong());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setText(text);
}

void Badge::setText(const QString& text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize Badge::sizeHint() const {
    // The extra 16 and 4 pixels leave 8 on either side of the centred text and 2 above and below
    // it.
    return {Painting::textWidth(font(), m_text) + 16, fontMetrics().height() + 4};
}

void Badge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRectF box = rect();
    Painting::fillAndStroke(painter, box, box.height() / 2, Theme::accentContainer, Qt::transparent);
    painter.setPen(Theme::onAccentContainer);
    painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, m_text);
}

} // namespace velmora
