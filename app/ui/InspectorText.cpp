// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/InspectorText.h"

#include <QPainter>
#include <QPixmap>

#include "app/kit/ElidedLabel.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"

namespace velmora {

// Turns inspector choices and values into what the user sees: Vietnamese names for motion and
// layout, numbers with one decimal, elided value labels and icons drawn from symbols. The
// functions share no state and can be called in any order.
QString motionLabel(MotionChoice choice) {
    switch (choice) {
    case MotionChoice::automatic:
        return QStringLiteral("Tự động");
    case MotionChoice::zoomIn:
        return QStringLiteral("Zoom vào");
    case MotionChoice::zoomOut:
        return QStringLiteral("Zoom ra");
    case MotionChoice::still:
        return QStringLiteral("Đứng yên");
    }
    // Reached only by a value outside the listed choices, which gets an empty label.
    return {};
}

QString layoutLabel(LayoutChoice choice) {
    switch (choice) {
    case LayoutChoice::automatic:
        return QStringLiteral("Tự động");
    case LayoutChoice::fill:
        return QStringLiteral("Phủ kín khung");
    case LayoutChoice::fit:
        return QStringLiteral("Vừa khung, nền mờ");
    }
    return {};
}

QString oneDecimal(double value) {
    // QString::number never uses the locale's decimal comma.
    return QString::number(value, 'f', 1);
}

ElidedLabel* valueText(const QString& text, QWidget* parent) {
    return new ElidedLabel(text, Qt::ElideRight, Theme::value(), Theme::text, parent);
}

QIcon symbolIcon(std::string_view symbol) {
    QPixmap pixmap(32, 32);
    // A new pixmap holds undefined pixels, so it is cleared before drawing.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    Symbols::draw(painter, QRectF(0, 0, 32, 32), symbol, 18, Theme::text);
    // Painting must end before the pixmap is copied into the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace velmora
