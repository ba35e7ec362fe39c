// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ProSwitch.h"

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

// Draws a track, a knob and an elided label, with the check state choosing the colours and m_knob,
// from 0 to 1, placing the knob. A user's flip goes through nextCheckState() and animates m_knob;
// setChecked() goes through checkStateSet() and jumps. The size hint and the painting use the same
// gaps, so they must change together.
ProSwitch::ProSwitch(const QString& label, bool labelTrailing, QWidget* parent)
    : PaintedButton(parent), m_labelTrailing(labelTrailing) {
    setCheckable(true);
    setFont(Theme::label());
    setText(label);
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Needs the label font set above, as a tall font makes the widget higher than its track.
    setFixedHeight(std::max(trackHeight, fontMetrics().height()));
    m_knobAnimation.setDuration(100);
    m_knobAnimation.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_knobAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        m_knob = v.toDouble();
        update();
    });
}

QRectF ProSwitch::trackRect() const {
    const double y = (height() - trackHeight) / 2.0;
    const double x = m_labelTrailing ? 0 : width() - trackWidth;
    return {x, y, double(trackWidth), double(trackHeight)};
}

QPainterPath ProSwitch::focusShape() const {
    return Painting::capsule(trackRect().adjusted(0.5, 0.5, -0.5, -0.5));
}

QSize ProSwitch::sizeHint() const {
    const int labelWidth = Painting::textWidth(font(), text());
    // A label of 50 before the track asks for 36 + 8 + 50 + 4 = 98; paintContent() subtracts the
    // same amounts and gets 50 back.
    return {trackWidth + 8 + labelWidth + (m_labelTrailing ? 0 : 4), height()};
}

QSize ProSwitch::minimumSizeHint() const {
    return {trackWidth, height()};
}

void ProSwitch::checkStateSet() {
    // Set by the program: drawn at once, nothing moves.
    m_knobAnimation.stop();
    m_knob = isChecked() ? 1 : 0;
    update();
}

void ProSwitch::nextCheckState() {
    // Qt does not call checkStateSet() for a setChecked() made in here, so m_knob still holds the
    // old position and the slide starts from it, even when a flip interrupts an earlier slide.
    PaintedButton::nextCheckState();
    m_knobAnimation.stop();
    m_knobAnimation.setStartValue(m_knob);
    m_knobAnimation.setEndValue(isChecked() ? 1.0 : 0.0);
    m_knobAnimation.start();
}

void ProSwitch::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF track = trackRect();
    Painting::fillAndStroke(painter, track, trackHeight / 2.0, on ? Theme::accent : Theme::controlHover,
                            on ? Theme::accent : Theme::divider);
    // The travel is 16: the track's 36 less the 16-pixel knob and 2 pixels at either end.
    const QRectF knob(track.left() + 2 + 16 * m_knob, track.top() + 2, 16, 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? Theme::onAccent : Theme::text);
    painter.drawEllipse(knob);

    const int room = width() - trackWidth - 8 - (m_labelTrailing ? 0 : 4);
    // At the minimum width the room is negative, so it is raised to 0 for eliding.
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, std::max(0, room));
    const QRectF labelBox =
        m_labelTrailing ? QRectF(trackWidth + 8, 0, room, height()) : QRectF(0, 0, room, height());
    painter.setPen(Theme::text);
    painter.drawText(labelBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

} // namespace velmora
