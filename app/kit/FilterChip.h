// SPDX-License-Identifier: GPL-3.0-or-later
// A capsule filter button, filled while it is the chosen filter (announced as
// selected). It grows with its text and never cuts it; it has no disabled look.
#pragma once

#include "app/kit/PaintedButton.h"

namespace velmora {

class FilterChip : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int height = 22;

    FilterChip(const QString& title, bool active = false, QWidget* parent = nullptr);

    QString title() const { return text(); }
    void setTitle(const QString& title);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    QColor fill() const;
    QColor stroke() const;
    QColor textColour() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;

  private:
    bool m_active;
};

} // namespace velmora
