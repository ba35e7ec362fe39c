// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/UnsavedDot.h"

#include <QPainter>

#include "app/kit/Theme.h"

namespace velmora {

// Paints a filled circle across a fixed square and gives the same message as tooltip and
// accessible name.
UnsavedDot::UnsavedDot(QWidget* parent) : QWidget(parent) {
    setFixedSize(6, 6);
    setToolTip(QStringLiteral("Có thay đổi chưa lưu"));
    setAccessibleName(QStringLiteral("Có thay đổi chưa lưu"));
}

void UnsavedDot::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With an outline, the circle would spill past the widget's edge and be clipped.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::accent);
    painter.drawEllipse(QRectF(0, 0, 6, 6));
}

} // namespace velmora
