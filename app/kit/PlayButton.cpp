// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/PlayButton.h"

#include <QPainter>

#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

// Paints a disc with a play or pause symbol, its colours chosen by hover. A change through
// setPlaying() swaps both the symbol and the accessible name. The focus outline and the hit test
// follow the same circle as the painting.
PlayButton::PlayButton(QWidget* parent) : PaintedButton(parent) {
    setPressable(true);
    setFixedSize(size, size);
    setToolTip(QStringLiteral("Phát / dừng (Space)"));
    setAccessibleName(QStringLiteral("Phát"));
}

void PlayButton::setPlaying(bool playing) {
    if (m_playing == playing) return;
    m_playing = playing;
    setAccessibleName(playing ? QStringLiteral("Dừng") : QStringLiteral("Phát"));
    update();
}

QColor PlayButton::discColour() const {
    return isHovered() ? Theme::accentContainer : Theme::accent;
}

QColor PlayButton::glyphColour() const {
    return isHovered() ? Theme::onAccentContainer : Theme::onAccent;
}

void PlayButton::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size, size);
    painter.setPen(Qt::NoPen);
    painter.setBrush(discColour());
    painter.drawEllipse(box);
    Symbols::draw(painter, box, symbol(), 12, glyphColour());
}

QPainterPath PlayButton::focusShape() const {
    QPainterPath shape;
    shape.addEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    return shape;
}

bool PlayButton::hitButton(const QPoint& position) const {
    // Half a pixel is added to measure from the pixel's centre. The corner (0, 0) gives (-15.5,
    // -15.5), squared length 480.5, over the limit of 256, so it misses; (16, 0) gives 240.5 and
    // hits.
    const QPointF d = QPointF(position) + QPointF(0.5, 0.5) - QRectF(rect()).center();
    return d.x() * d.x() + d.y() * d.y() <= size * size / 4.0;
}

} // namespace velmora
