// SPDX-License-Identifier: GPL-3.0-or-later
// A round 26-pixel button with one glyph: secondary at rest, text under the pointer,
// accent while active (announced as selected), faint when disabled. Its help text is
// the tooltip and the accessible name; without one, the symbol's name is announced.
#pragma once

#include <string>

#include "app/kit/PaintedButton.h"

namespace velmora {

class IconButton : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int size = 26;

    IconButton(std::string symbol, const QString& help, QWidget* parent = nullptr);

    const std::string& symbol() const { return m_symbol; }
    void setSymbol(std::string symbol);
    void setHelp(const QString& help);
    bool isActive() const { return m_active; }
    void setActive(bool active);

    QColor glyphColour() const;
    QSize sizeHint() const override { return {size, size}; }
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;
    bool hitButton(const QPoint& position) const override;

  private:
    std::string m_symbol;
    QString m_help;
    bool m_active = false;
};

} // namespace velmora
