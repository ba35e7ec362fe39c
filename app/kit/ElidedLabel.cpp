// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ElidedLabel.h"

#include <QPainter>

#include "app/kit/Painting.h"

namespace velmora {

// Shows one line of text that is shortened only for display. m_text keeps the whole string, which
// is also the accessible name, and shownText() cuts it afresh to the current width.
ElidedLabel::ElidedLabel(const QString& text, Qt::TextElideMode mode, const QFont& font, const QColor& colour,
                         QWidget* parent)
    : QWidget(parent), m_mode(mode), m_colour(colour) {
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

void ElidedLabel::setText(const QString& text) {
    // Qt compares a null string equal to an empty one, so without the null test a first empty text
    // would return here and m_text would stay null.
    if (text == m_text && !m_text.isNull()) return;
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(m_text, m_mode, width());
}

QSize ElidedLabel::sizeHint() const {
    return {Painting::textWidth(font(), m_text), fontMetrics().height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    // A width of zero lets a layout squeeze the label below its full text.
    return {0, fontMetrics().height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(m_colour);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}

} // namespace velmora
