// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/PopupButton.h"

namespace velmora {

PopupButton::PopupButton(QWidget* parent) : PaintedButton(parent), m_menu(std::make_unique<QMenu>()) {
    connect(this, &QAbstractButton::clicked, this, &PopupButton::openMenu);
}

PopupButton::~PopupButton() = default;

void PopupButton::openMenu() {
    emit menuOpening();
    // popup() rather than exec(): the event loop is never nested for a menu.
    m_menu->popup(mapToGlobal(QPoint(0, height())));
}

} // namespace velmora
