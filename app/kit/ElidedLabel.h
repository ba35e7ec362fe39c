// SPDX-License-Identifier: GPL-3.0-or-later
// One line of plain text cut to the width it is given (at the end or in the middle).
// Names of projects and files come from outside: they are never read as markup.
#pragma once

#include <QWidget>

namespace velmora {

class ElidedLabel : public QWidget {
    Q_OBJECT

  public:
    ElidedLabel(const QString& text, Qt::TextElideMode mode, const QFont& font, const QColor& colour,
                QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // What is drawn at the current width.
    QString shownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
    Qt::TextElideMode m_mode;
    QColor m_colour;
};

} // namespace velmora
