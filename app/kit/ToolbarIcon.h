// SPDX-License-Identifier: GPL-3.0-or-later
// A round 28-pixel toolbar button. Inside a ToolbarCapsule it is a bare glyph that
// gains a disc under the pointer; standalone it has its own disc and ring. Active
// icons are lit and announced as selected. The help text is the tooltip and the
// accessible name.
#pragma once

#include <string>

#include "app/kit/PaintedButton.h"

namespace velmora {

class ToolbarIcon : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int size = 28;

    ToolbarIcon(std::string symbol, const QString& help, bool standalone = false, QWidget* parent = nullptr);

    const std::string& symbol() const { return m_symbol; }
    bool isStandalone() const { return m_standalone; }
    bool isActive() const { return m_active; }
    void setActive(bool active);
    void setHelp(const QString& help);

    // Transparent when no disc shows.
    QColor fill() const;
    QColor glyphColour() const;
    bool hasRing() const { return m_standalone; }
    QSize sizeHint() const override { return {size, size}; }
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;
    bool hitButton(const QPoint& position) const override;

  private:
    std::string m_symbol;
    bool m_standalone;
    bool m_active = false;
};

} // namespace velmora
