// SPDX-License-Identifier: GPL-3.0-or-later
// A short explanatory or warning line in a chosen colour, optionally led by a glyph;
// it wraps over as many lines as it needs.
#pragma once

#include <string>

#include <QWidget>

class QLabel;

namespace velmora {

class InspectorNote : public QWidget {
    Q_OBJECT

  public:
    // An empty symbol shows no glyph.
    InspectorNote(const QString& text, const QColor& colour, std::string symbol = {},
                  QWidget* parent = nullptr);

    QLabel* text() const { return m_text; }

  private:
    QLabel* m_text;
};

} // namespace velmora
