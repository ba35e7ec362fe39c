// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/SectionHeader.h"

#include <QPainter>

#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

namespace {

// Draws a clickable title with an optional hint and a reset button that exists only after
// setReset(). The button is a child placed by resizeEvent(), and painting keeps its strip at the
// right free. Collapsing only changes what is shown and announced here; the state comes from the
// caller through setCollapsed().
class ResetButton final : public PaintedButton {
  public:
    explicit ResetButton(QWidget* parent) : PaintedButton(parent) {
        setFixedSize(20, 20);
        setToolTip(QStringLiteral("Đặt lại"));
    }

  protected:
    void paintContent(QPainter& painter) override {
        Symbols::draw(painter, rect(), "arrow.uturn.backward", 11,
                      isEnabled() ? Theme::secondary : Theme::controlHover);
    }
};

} // namespace

SectionHeader::SectionHeader(const QString& title, QWidget* parent) : PaintedButton(parent) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setTitle(title);
}

void SectionHeader::setTitle(const QString& title) {
    setText(title);
    setAccessibleName(title);
    // Null while the constructor runs, and until setReset() is called, which then builds the name
    // from the current title.
    if (m_reset != nullptr) m_reset->setAccessibleName(QStringLiteral("Đặt lại ") + title);
    update();
}

void SectionHeader::setCollapsed(bool collapsed) {
    m_collapsed = collapsed;
    update();
}

QString SectionHeader::hint() const {
    if (m_collapsed) return QStringLiteral("Hiện");
    if (isHovered()) return QStringLiteral("Ẩn");
    return {};
}

void SectionHeader::setReset(std::function<void()> reset) {
    if (m_reset == nullptr) {
        m_reset = new ResetButton(this);
        m_reset->setAccessibleName(QStringLiteral("Đặt lại ") + text());
        // A child added to a parent that is already visible stays hidden until shown.
        m_reset->show();
    }
    // Removes every connection to the button's clicked(), including ones made through
    // resetButton(). Without this, earlier callbacks would run along with the new one.
    disconnect(m_reset, &QAbstractButton::clicked, nullptr, nullptr);
    connect(m_reset, &QAbstractButton::clicked, this, [reset = std::move(reset)] {
        if (reset) reset();
    });
    // Places a new button at once instead of at the next resize; the handler does not use its
    // argument.
    resizeEvent(nullptr);
    update();
}

void SectionHeader::setCanReset(bool canReset) {
    // Without a button the call is dropped and not remembered, so setReset() has to come first.
    if (m_reset != nullptr) m_reset->setEnabled(canReset);
}

QString SectionHeader::accessibleValueText() const {
    return m_collapsed ? QStringLiteral("đã thu gọn") : QStringLiteral("đang mở");
}

void SectionHeader::resizeEvent(QResizeEvent*) {
    if (m_reset != nullptr) m_reset->move(width() - 20, (height - 20) / 2);
}

void SectionHeader::paintContent(QPainter& painter) {
    // Reserves the 20-pixel button and a gap of 8: a width of 200 gives end = 172.
    const int end = m_reset != nullptr ? width() - 20 - 8 : width();
    const QString shownHint = hint();
    int hintWidth = 0;
    if (!shownHint.isEmpty()) {
        painter.setFont(Theme::small());
        hintWidth = painter.fontMetrics().horizontalAdvance(shownHint);
        painter.setPen(Theme::secondary);
        painter.drawText(QRect(end - hintWidth, 0, hintWidth, height), Qt::AlignRight | Qt::AlignVCenter,
                         shownHint);
    }
    painter.setFont(Theme::title());
    painter.setPen(Theme::text);
    // With end = 172 and a hint 30 wide, the title gets 172 - 38 - 4 = 130 pixels before it is
    // cut.
    const int room = std::max(0, end - (hintWidth > 0 ? hintWidth + 8 : 0) - 4);
    painter.drawText(QRect(0, 0, room, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, room));
}

} // namespace velmora
