// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/ToolbarCapsule.h"

#include <QHBoxLayout>
#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"

namespace velmora {

// Lays buttons out in a fixed-size row and paints the capsule behind them.
ToolbarCapsule::ToolbarCapsule(QWidget* parent) : QWidget(parent), m_row(new QHBoxLayout(this)) {
    m_row->setContentsMargins(3, 3, 3, 3);
    m_row->setSpacing(4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToolbarCapsule::add(QWidget* button) {
    // The layout also makes the capsule the button's parent, so the button is deleted with it.
    m_row->addWidget(button, 0, Qt::AlignVCenter);
}

void ToolbarCapsule::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Half the height rounds the ends fully.
    Painting::fillAndStroke(painter, rect(), height() / 2.0, Theme::control, Theme::divider);
}

} // namespace velmora
