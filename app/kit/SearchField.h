// SPDX-License-Identifier: GPL-3.0-or-later
// A rounded search box: a magnifier, the text field with its placeholder, and a clear
// button while there is text. Its outline turns accent while the field has the focus.
// queryEdited() follows every keystroke and the clear button; setQuery() only shows.
#pragma once

#include <QWidget>

class QLineEdit;

namespace velmora {

class PaintedButton;

class SearchField : public QWidget {
    Q_OBJECT

  public:
    static constexpr int height = 26;

    explicit SearchField(QWidget* parent = nullptr);

    QString query() const;
    void setQuery(const QString& query);
    QLineEdit* field() const { return m_field; }
    PaintedButton* clearButton() const { return m_clear; }
    QColor outline() const;

  signals:
    void queryEdited(const QString& query);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* m_field;
    PaintedButton* m_clear;
};

} // namespace velmora
