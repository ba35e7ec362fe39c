// SPDX-License-Identifier: GPL-3.0-or-later
// The header or footer strip of a panel: a fixed height, 12 pixels of room at
// either end, the panel colour behind and a one-pixel divider along one edge.
// The caller fills row() with its own content (as a rule, items and a stretch).
#pragma once

#include <QWidget>

class QHBoxLayout;

namespace velmora {

class PanelBar : public QWidget {
    Q_OBJECT

  public:
    enum class Divider { top, bottom };

    PanelBar(int height, Divider divider, QWidget* parent = nullptr);

    Divider divider() const { return m_divider; }
    QHBoxLayout* row() const { return m_row; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Divider m_divider;
    QHBoxLayout* m_row;
};

} // namespace velmora
