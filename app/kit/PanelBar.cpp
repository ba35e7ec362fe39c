// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/PanelBar.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/kit/Theme.h"

namespace velmora {

PanelBar::PanelBar(int height, Divider divider, QWidget* parent)
    : QWidget(parent), m_divider(divider), m_row(new QHBoxLayout(this)) {
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The line takes one pixel of the bar; the content stays centred in the whole height.
    m_row->setContentsMargins(12, 0, 12, 0);
    m_row->setSpacing(8);
}

void PanelBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panel);
    const int y = m_divider == Divider::top ? 0 : height() - 1;
    painter.fillRect(QRect(0, y, width(), 1), Theme::divider);
}

} // namespace velmora
