// SPDX-License-Identifier: GPL-3.0-or-later
// Shapes the painted controls share: rounded rectangles and capsules filled and
// stroked inside their edge, as the look asks for.
#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>

class QFont;
class QPainter;
class QString;

namespace velmora::Painting {

QColor withOpacity(QColor colour, double opacity);
// The whole pixels a line of text needs, rounded up, so it is never cut at its own width.
int textWidth(const QFont& font, const QString& text);
// A rounded rectangle; a radius of at least half the height gives a capsule.
QPainterPath rounded(const QRectF& box, double radius);
QPainterPath capsule(const QRectF& box);
// Fills `box` with `fill` and draws a one-pixel `stroke` inside its edge (either may be
// transparent); returns the outline for a focus ring.
QPainterPath fillAndStroke(QPainter& painter, const QRectF& box, double radius, const QColor& fill,
                           const QColor& stroke);

} // namespace velmora::Painting
