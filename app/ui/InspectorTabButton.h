// SPDX-License-Identifier: GPL-3.0-or-later
// One tab of the inspector's bar: a bare 12-pixel glyph in a 26 x 26 hit area, in the
// accent colour while its page is shown. The title is the tooltip and the accessible
// name; the shown tab is announced as selected.
#pragma once

#include <string>

#include "app/kit/PaintedButton.h"

namespace velmora {

class InspectorTabButton final : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int size = 26;

    InspectorTabButton(std::string symbol, const QString& title, QWidget* parent = nullptr);

    const std::string& symbol() const { return m_symbol; }
    bool isShown() const { return m_shown; }
    void setShown(bool shown);
    QColor glyphColour() const;

    QSize sizeHint() const override { return {size, size}; }
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    void paintContent(QPainter& painter) override;

  private:
    std::string m_symbol;
    bool m_shown = false;
};

} // namespace velmora
