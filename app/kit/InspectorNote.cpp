// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorNote.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {

// Lays out a wrapping label with an optional glyph before it, both in the same colour. The glyph
// is a small fixed-size widget that paints itself and joins the row only when a symbol is given;
// without one the text starts at the left edge.
class NoteGlyph final : public QWidget {
  public:
    NoteGlyph(std::string symbol, const QColor& colour, QWidget* parent)
        : QWidget(parent), m_symbol(std::move(symbol)), m_colour(colour) {
        setFixedSize(16, 16);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), m_symbol, 12, m_colour);
    }

  private:
    std::string m_symbol;
    QColor m_colour;
};

} // namespace

InspectorNote::InspectorNote(const QString& text, const QColor& colour, std::string symbol, QWidget* parent)
    : QWidget(parent), m_text(new QLabel(text)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // Top alignment keeps the glyph beside the first line when the text wraps.
    if (!symbol.empty()) row->addWidget(new NoteGlyph(std::move(symbol), colour, this), 0, Qt::AlignTop);
    // Left to itself, QLabel guesses the format and could read the text as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(Theme::label());
    QPalette p = m_text->palette();
    p.setColor(QPalette::WindowText, colour);
    m_text->setPalette(p);
    // The label was made without a parent; adding it to this widget's layout makes it a child.
    row->addWidget(m_text, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

} // namespace velmora
