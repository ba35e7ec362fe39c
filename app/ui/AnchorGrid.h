// SPDX-License-Identifier: GPL-3.0-or-later
// A 3 × 3 picker of the overlay anchors, laid out as they sit in the frame (top row
// first). setAnchor() only shows; anchorChosen() comes from a click on an allowed cell.
// Cells outside `allowed` are shown but disabled. Each cell is named by its place
// ("Trên trái" …) for the tooltip and the screen reader; the chosen one reads as selected.
#pragma once

#include <array>
#include <vector>

#include <QWidget>

#include "app/kit/PaintedButton.h"
#include "engine/model/OverlayAnchor.h"

namespace velmora {

class AnchorCell;

class AnchorGrid final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int cellWidth = 18, cellHeight = 12, gap = 2, padding = 3;

    explicit AnchorGrid(std::vector<slideengine::OverlayAnchor> allowed =
                            {slideengine::allOverlayAnchors.begin(), slideengine::allOverlayAnchors.end()},
                        QWidget* parent = nullptr);

    // "Trên trái", "Trên giữa", … "Dưới phải".
    static QString name(slideengine::OverlayAnchor anchor);

    slideengine::OverlayAnchor anchor() const { return m_anchor; }
    void setAnchor(slideengine::OverlayAnchor anchor);
    bool isAllowed(slideengine::OverlayAnchor anchor) const;
    // The cells in the order of allOverlayAnchors.
    AnchorCell* cell(slideengine::OverlayAnchor anchor) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void anchorChosen(slideengine::OverlayAnchor anchor);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::vector<slideengine::OverlayAnchor> m_allowed;
    slideengine::OverlayAnchor m_anchor = slideengine::OverlayAnchor::center;
    std::array<AnchorCell*, 9> m_cells{};
};

class AnchorCell final : public PaintedButton {
    Q_OBJECT

  public:
    AnchorCell(AnchorGrid& grid, slideengine::OverlayAnchor anchor);
    slideengine::OverlayAnchor anchor() const { return m_anchor; }
    bool isChosen() const { return m_grid.anchor() == m_anchor; }
    QColor fill() const;
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;

  private:
    AnchorGrid& m_grid;
    slideengine::OverlayAnchor m_anchor;
};

} // namespace velmora
