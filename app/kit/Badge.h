// SPDX-License-Identifier: GPL-3.0-or-later
// A small filled capsule with a short text (a count or a tag); it grows with the text.
#pragma once

#include <QWidget>

namespace velmora {

class Badge : public QWidget {
    Q_OBJECT

  public:
    explicit Badge(const QString& text, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString m_text;
};

} // namespace velmora
