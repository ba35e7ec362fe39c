// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AnchorGrid.h"

#include <algorithm>

#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

using slideengine::OverlayAnchor;

namespace {

// Shows nine small buttons and keeps one chosen anchor for all of them. Cells are created in the
// order of allOverlayAnchors, so one index serves that list, m_cells and the place on screen;
// indexOf() finds it, or gives the list's size for an anchor not in it. A cell stores no chosen
// state but asks the grid when it paints or reports its accessible state, so setAnchor() need only
// store the value and request repaints.
std::size_t indexOf(OverlayAnchor anchor) {
    return static_cast<std::size_t>(
        std::find(slideengine::allOverlayAnchors.begin(), slideengine::allOverlayAnchors.end(), anchor) -
        slideengine::allOverlayAnchors.begin());
}

} // namespace

AnchorGrid::AnchorGrid(std::vector<OverlayAnchor> allowed, QWidget* parent)
    : QWidget(parent), m_allowed(std::move(allowed)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    for (std::size_t i = 0; i < m_cells.size(); ++i) {
        const OverlayAnchor anchor = slideengine::allOverlayAnchors[i];
        auto* cell = new AnchorCell(*this, anchor);
        // Index 5 is column 2, row 1, so its cell starts at x = 3 + 2 × 20 = 43 and y = 3 + 1 × 14
        // = 17.
        const int column = int(i % 3), row = int(i / 3);
        cell->setGeometry(padding + column * (cellWidth + gap), padding + row * (cellHeight + gap), cellWidth,
                          cellHeight);
        cell->setEnabled(isAllowed(anchor));
        connect(cell, &QAbstractButton::clicked, this, [this, anchor] {
            if (!isAllowed(anchor)) return;
            // Stored before the signal, so a receiver that calls anchor() gets the new value. A
            // click on the chosen cell changes nothing here but still emits.
            setAnchor(anchor);
            emit anchorChosen(anchor);
        });
        m_cells[i] = cell;
    }
}

QString AnchorGrid::name(OverlayAnchor anchor) {
    switch (anchor) {
    case OverlayAnchor::topLeft:
        return QStringLiteral("Trên trái");
    case OverlayAnchor::top:
        return QStringLiteral("Trên giữa");
    case OverlayAnchor::topRight:
        return QStringLiteral("Trên phải");
    case OverlayAnchor::left:
        return QStringLiteral("Giữa trái");
    case OverlayAnchor::center:
        return QStringLiteral("Chính giữa");
    case OverlayAnchor::right:
        return QStringLiteral("Giữa phải");
    case OverlayAnchor::bottomLeft:
        return QStringLiteral("Dưới trái");
    case OverlayAnchor::bottom:
        return QStringLiteral("Dưới giữa");
    case OverlayAnchor::bottomRight:
        return QStringLiteral("Dưới phải");
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

void AnchorGrid::setAnchor(OverlayAnchor anchor) {
    if (anchor == m_anchor) return;
    m_anchor = anchor;
    for (AnchorCell* cell : m_cells)
        cell->update();
}

bool AnchorGrid::isAllowed(OverlayAnchor anchor) const {
    return std::find(m_allowed.begin(), m_allowed.end(), anchor) != m_allowed.end();
}

AnchorCell* AnchorGrid::cell(OverlayAnchor anchor) const {
    const std::size_t i = indexOf(anchor);
    // Null for an anchor that is not in allOverlayAnchors.
    return i < m_cells.size() ? m_cells[i] : nullptr;
}

QSize AnchorGrid::sizeHint() const {
    // 6 + 54 + 4 = 64 wide and 6 + 36 + 4 = 46 high.
    return {2 * padding + 3 * cellWidth + 2 * gap, 2 * padding + 3 * cellHeight + 2 * gap};
}

void AnchorGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Sized by the hint, not the widget's own rectangle, so the background still fits the fixed
    // cells if a layout gives more room.
    painter.fillPath(Painting::rounded(QRectF(0, 0, sizeHint().width(), sizeHint().height()), 6),
                     Theme::well);
}

AnchorCell::AnchorCell(AnchorGrid& grid, OverlayAnchor anchor)
    : PaintedButton(&grid), m_grid(grid), m_anchor(anchor) {
    setToolTip(AnchorGrid::name(anchor));
    setAccessibleName(AnchorGrid::name(anchor));
}

QColor AnchorCell::fill() const {
    // Tested first: setAnchor() does not check the allowed list, so a disabled cell can be the
    // chosen one and must show it.
    if (isChosen()) return Theme::selection;
    return m_grid.isAllowed(m_anchor) ? Theme::controlHover : Theme::control;
}

void AnchorCell::addAccessibleState(QAccessible::State& state) const {
    PaintedButton::addAccessibleState(state);
    state.selectable = true;
    if (isChosen()) state.selected = true;
}

void AnchorCell::paintContent(QPainter& painter) {
    painter.fillPath(Painting::rounded(QRectF(rect()), 2), fill());
}

QPainterPath AnchorCell::focusShape() const {
    // Inset by half a pixel, so a line one pixel wide along this path stays inside the cell and on
    // whole pixels.
    return Painting::rounded(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2);
}

} // namespace velmora
