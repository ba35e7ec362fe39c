// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ChipToggle.h"

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

// Paints a checkable button as a capsule whose fill, stroke and text colours switch on
// isChecked(). The button's own checked flag is the state they read, so there is no second flag to
// keep in step.
ChipToggle::ChipToggle(const QString& label, QWidget* parent) : PaintedButton(parent) {
    setCheckable(true);
    setFont(Theme::labelStrong());
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor ChipToggle::fill() const {
    return isChecked() ? Theme::accentContainer : Theme::control;
}

QColor ChipToggle::stroke() const {
    return isChecked() ? Painting::withOpacity(Theme::accent, 0.4) : Theme::divider;
}

QColor ChipToggle::textColour() const {
    return isChecked() ? Theme::onAccentContainer : Theme::secondary;
}

QSize ChipToggle::sizeHint() const {
    // The 18 pixels are the 9 that paintContent() takes off at either end; change them together or
    // the label loses its room.
    return {Painting::textWidth(font(), text()) + 18, height};
}

QPainterPath ChipToggle::focusShape() const {
    return Painting::capsule(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void ChipToggle::paintContent(QPainter& painter) {
    const QRectF box(0, 0, width(), height);
    Painting::fillAndStroke(painter, box, height / 2.0, fill(), stroke());
    painter.setPen(textColour());
    painter.drawText(box.adjusted(9, 0, -9, 0), Qt::AlignCenter | Qt::TextSingleLine, text());
}

} // namespace velmora
