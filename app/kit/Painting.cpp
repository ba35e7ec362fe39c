// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/Painting.h"

#include <algorithm>

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

namespace velmora::Painting {

// Gives the painted controls stateless helpers for colours, text widths and rounded shapes. The
// shapes go through rounded(), which keeps the radius within the box.
QColor withOpacity(QColor colour, double opacity) {
    // Scales the alpha already there: 0.5 at an opacity of 0.5 becomes 0.25.
    colour.setAlphaF(static_cast<float>(colour.alphaF() * opacity));
    return colour;
}

int textWidth(const QFont& font, const QString& text) {
    // A width of 41.2 gives 42 + 1 = 43.
    return static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + 1;
}

QPainterPath rounded(const QRectF& box, double radius) {
    QPainterPath path;
    // A radius of 8 in a 40 by 10 box becomes 5.
    const double r = std::min({radius, box.width() / 2, box.height() / 2});
    path.addRoundedRect(box, r, r);
    return path;
}

QPainterPath capsule(const QRectF& box) {
    return rounded(box, box.height() / 2);
}

QPainterPath fillAndStroke(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                           const QColor& stroke) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (fill.alpha() > 0) {
        painter.setBrush(fill);
        painter.drawPath(rounded(box, radius));
    }
    // A one-pixel pen straddles its path, so half a pixel inward keeps the whole stroke inside the
    // box.
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    if (stroke.alpha() > 0) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(stroke, 1));
        painter.drawPath(rounded(inner, radius - 0.5));
    }
    painter.restore();
    return rounded(inner, radius - 0.5);
}

} // namespace velmora::Painting
