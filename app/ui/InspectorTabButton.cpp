// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/InspectorTabButton.h"

#include <QPainter>

#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

// Draws one glyph whose colour, like the selected state told to accessibility tools, follows a
// single flag set through setShown.
InspectorTabButton::InspectorTabButton(std::string symbol, const QString& title, QWidget* parent)
    : PaintedButton(parent), m_symbol(std::move(symbol)) {
    setFixedSize(size, size);
    setToolTip(title);
    setAccessibleName(title);
}

void InspectorTabButton::setShown(bool shown) {
    // showTab calls this on all the buttons at each change; those that keep their state are not
    // repainted.
    if (m_shown == shown) return;
    m_shown = shown;
    update();
}

QColor InspectorTabButton::glyphColour() const {
    return m_shown ? Theme::accent : Theme::secondary;
}

void InspectorTabButton::addAccessibleState(QAccessible::State& state) const {
    // The base class fills in its own flags first; selected is only ever added to them.
    PaintedButton::addAccessibleState(state);
    if (m_shown) state.selected = true;
}

void InspectorTabButton::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(painter, QRectF(0, 0, size, size), m_symbol, 12, glyphColour());
}

} // namespace velmora
