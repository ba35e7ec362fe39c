// SPDX-License-Identifier: GPL-3.0-or-later
// The inspectors' text button, a rounded pill in three kinds: normal, prominent (the
// filled accent button, taller) and quiet. A destructive button draws its text in the
// danger colour. An optional glyph leads the text. Pressed, it dims to 0.75 without
// changing size.
#pragma once

#include <string>

#include "app/kit/PaintedButton.h"

namespace velmora {

class InspectorButton : public PaintedButton {
    Q_OBJECT

  public:
    enum class Kind { normal, prominent, quiet };

    InspectorButton(const QString& text, Kind kind = Kind::normal, bool destructive = false,
                    QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    bool isDestructive() const { return m_destructive; }
    void setDestructive(bool destructive);
    // A name of the icon table drawn before the text; empty for none.
    const std::string& symbol() const { return m_symbol; }
    void setSymbol(std::string symbol);

    QColor fill() const;
    QColor foreground() const;
    QColor stroke() const;
    int fixedHeight() const { return m_kind == Kind::prominent ? 32 : 26; }
    QSize sizeHint() const override;
    double pressedOpacity() const override { return 0.75; }
    QPainterPath focusShape() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    static constexpr int glyphSize = 14, glyphRoom = 19;
    void paintContent(QPainter& painter) override;

  private:
    Kind m_kind;
    bool m_destructive;
    std::string m_symbol;
};

} // namespace velmora
