// SPDX-License-Identifier: GPL-3.0-or-later
// An inspector button whose text follows a glyph of the icon font, both centred.
#pragma once

#include <string>

#include "app/kit/InspectorButton.h"

namespace velmora {

class SymbolInspectorButton : public InspectorButton {
    Q_OBJECT

  public:
    SymbolInspectorButton(std::string symbol, const QString& text, Kind kind = Kind::normal,
                          QWidget* parent = nullptr);

    const std::string& symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintContent(QPainter& painter) override;

  private:
    std::string m_symbol;
};

} // namespace velmora
