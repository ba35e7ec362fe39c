// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorSegmented.h"

#include <algorithm>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {
// Draws a row of equal segments and turns clicks and keys into a choice. The selection is kept as
// a value, and its index is looked up among the options whenever it is needed. Painting and hit
// testing both take their boxes from segmentRect(), so what is lit and what is clicked agree. User
// input ends in choose(), which stores, repaints and emits, while setSelection() stores and
// repaints without a signal.
constexpr int padding = 2, spacing = 2;
} // namespace

InspectorSegmented::InspectorSegmented(QVariantList options, Label label, const QVariant& selection,
                                       int segmentHeight, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_label(std::move(label)), m_selection(selection),
      m_segmentHeight(segmentHeight) {
    AccessibleControl::installFactory();
    setFocusPolicy(Qt::TabFocus);
    setFont(Theme::labelStrong());
    // With the default segment height of 26 the control is 30 tall; without options only the
    // padding, 4, is left.
    setFixedHeight(m_options.isEmpty() ? padding * 2 : m_segmentHeight + padding * 2);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void InspectorSegmented::setSelection(const QVariant& selection) {
    if (selection == m_selection) return;
    m_selection = selection;
    update();
}

int InspectorSegmented::selectedIndex() const {
    // Equal options resolve to the first of them, so only that one lights.
    return static_cast<int>(m_options.indexOf(m_selection));
}

QRectF InspectorSegmented::segmentRect(int index) const {
    const int count = static_cast<int>(m_options.size());
    // At 300 wide with three options, 300 - 4 - 4 leaves 292, about 97.3 each; the third starts
    // near 200.7 and ends at 298, the padding's edge.
    const double inner = width() - padding * 2 - spacing * (count - 1);
    const double each = count > 0 ? inner / count : 0;
    return {padding + index * (each + spacing), double(padding), each, double(m_segmentHeight)};
}

QFont InspectorSegmented::segmentFont(int index) const {
    QFont shrunk = font();
    const QString text = m_label(m_options.at(index));
    const double room = segmentRect(index).width() - 4;
    const int full = QFontMetrics(shrunk).horizontalAdvance(text);
    if (full > room && full > 0) {
        // With 80 of room, a 90-wide label gives a factor of 0.89, so a 13-pixel font becomes 11.
        // A 200-wide label stops at 0.8 and gets 10. The widget's font has to be sized in pixels
        // for this.
        const double factor = std::max(0.8, room / full);
        shrunk.setPixelSize(std::max(1, int(font().pixelSize() * factor)));
    }
    return shrunk;
}

QString InspectorSegmented::shownLabel(int index) const {
    const QFontMetrics metrics(segmentFont(index));
    // Measured in the shrunken font, so the text is cut only where shrinking was not enough.
    return metrics.elidedText(m_label(m_options.at(index)), Qt::ElideRight,
                              int(segmentRect(index).width() - 4));
}

void InspectorSegmented::setForcedFocus(bool focus) {
    m_forcedFocus = focus;
    update();
}

QString InspectorSegmented::accessibleValueText() const {
    const int index = selectedIndex();
    return index < 0 ? QString() : m_label(m_options.at(index));
}

QSize InspectorSegmented::sizeHint() const {
    int widest = 0;
    // The widest label sets the width for all segments, with 16 added around its text. If that
    // comes to 76 for two options, the hint is 4 + 152 + 2 = 158.
    for (const QVariant& option : m_options)
        widest = std::max(widest, Painting::textWidth(font(), m_label(option)) + 16);
    const int count = static_cast<int>(m_options.size());
    return {padding * 2 + count * widest + std::max(0, count - 1) * spacing, height()};
}

QSize InspectorSegmented::minimumSizeHint() const {
    // Lets a layout squeeze the control below its hint; the labels then shrink and elide.
    return {padding * 2, height()};
}

void InspectorSegmented::choose(int index) {
    if (index < 0 || index >= m_options.size()) return;
    m_selection = m_options.at(index);
    update();
    // Emitted after the state is stored, so a listener that asks for selection() gets the new
    // option. There is no test for an unchanged value.
    emit chosen(m_selection);
}

void InspectorSegmented::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPainterPath outline = Painting::fillAndStroke(painter, rect(), 8, Theme::well, Theme::divider);
    const int selected = selectedIndex();
    for (int i = 0; i < m_options.size(); ++i) {
        const QRectF box = segmentRect(i);
        if (i == selected) Painting::fillAndStroke(painter, box, 6, Theme::controlHover, Qt::transparent);
        painter.setFont(segmentFont(i));
        painter.setPen(i == selected ? Theme::text : Theme::secondary);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, shownLabel(i));
    }
    if (hasFocus() || m_forcedFocus) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Theme::accent, 1));
        painter.setBrush(Qt::NoBrush);
        // Drawn last, so the ring lies over the lit segment.
        painter.drawPath(outline);
    }
}

void InspectorSegmented::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    for (int i = 0; i < m_options.size(); ++i)
        if (segmentRect(i).contains(event->position())) return choose(i);
}

void InspectorSegmented::keyPressEvent(QKeyEvent* event) {
    const int selected = selectedIndex();
    const int last = static_cast<int>(m_options.size()) - 1;
    if (event->modifiers() != Qt::NoModifier || last < 0) return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Up:
        // Without a valid selection, both arrows choose the first option. At either end the index
        // is clamped, not wrapped: Down on the last of three gives min(2, 3) = 2 and emits that
        // option again.
        return choose(selected < 0 ? 0 : std::max(0, selected - 1));
    case Qt::Key_Down:
        return choose(selected < 0 ? 0 : std::min(last, selected + 1));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no valid selection there is nothing to write again, and the key is still consumed.
        if (selected >= 0) choose(selected);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace velmora
