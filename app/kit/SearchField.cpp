// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/SearchField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>

#include "app/kit/PaintedButton.h"
#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {

// Combines a drawn magnifier, a frameless line edit and a clear button on a rounded background
// that the outer widget paints. Text changes of any origin control the clear button, while only
// typing and clearing reach queryEdited(). Focus changes happen on the inner field, so an event
// filter passes them on as repaints of the outline.
class Magnifier final : public QWidget {
  public:
    explicit Magnifier(QWidget* parent) : QWidget(parent) { setFixedSize(14, 14); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        Symbols::draw(painter, rect(), "magnifyingglass", 11, Theme::secondary);
    }
};

class ClearButton final : public PaintedButton {
  public:
    explicit ClearButton(QWidget* parent) : PaintedButton(parent) {
        // Clicking it must leave the keyboard where it is.
        setFocusPolicy(Qt::NoFocus);
        setFixedSize(14, 14);
        setAccessibleName(QStringLiteral("Xoá chữ tìm"));
    }

  protected:
    void paintContent(QPainter& painter) override {
        Symbols::draw(painter, rect(), "xmark.circle.fill", 11, Theme::secondary);
    }
};

} // namespace

SearchField::SearchField(QWidget* parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_clear(new ClearButton(this)) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(11, 0, 11, 0);
    row->setSpacing(8);
    row->addWidget(new Magnifier(this), 0, Qt::AlignVCenter);
    row->addWidget(m_field, 1, Qt::AlignVCenter);
    row->addWidget(m_clear, 0, Qt::AlignVCenter);
    m_field->setFrame(false);
    m_field->setFont(Theme::label());
    m_field->setPlaceholderText(QStringLiteral("Tìm theo tên ảnh"));
    m_field->setAccessibleName(QStringLiteral("Tìm theo tên ảnh"));
    // Transparent and borderless, so the background and outline painted by SearchField show around
    // the text.
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; padding: 0; }")
            .arg(Theme::text.name()));
    m_field->installEventFilter(this);
    // Hidden by hand because the field starts empty and no textChanged() has been sent.
    m_clear->hide();
    // textChanged() also follows setText(), so the button is right after setQuery() too.
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_clear->setVisible(!text.isEmpty()); });
    // textEdited() is not sent for setText(), which keeps setQuery() from reporting a user edit.
    connect(m_field, &QLineEdit::textEdited, this, &SearchField::queryEdited);
    connect(m_clear, &QAbstractButton::clicked, this, [this] {
        m_field->clear();
        // clear() does not send textEdited(), so the signal is sent here, once query() already
        // returns the empty text.
        emit queryEdited(QString());
    });
}

QString SearchField::query() const {
    return m_field->text();
}

void SearchField::setQuery(const QString& query) {
    // Setting equal text again would move the cursor to the end and drop the selection, for
    // instance when a listener hands the query back during typing.
    if (query != m_field->text()) m_field->setText(query);
}

QColor SearchField::outline() const {
    return m_field->hasFocus() ? Theme::accent : Theme::divider;
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The filter only observes; the focus event still goes on to the field.
    return QWidget::eventFilter(watched, event);
}

void SearchField::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Painting::fillAndStroke(painter, rect(), 12, Theme::well, outline());
}

} // namespace velmora
