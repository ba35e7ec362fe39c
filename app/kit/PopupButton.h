// SPDX-License-Identifier: GPL-3.0-or-later
// A painted button that opens its menu under itself on a click, Enter or Return. The
// menu is a plain QMenu; the look of the button is the subclass's.
#pragma once

#include <memory>

#include <QMenu>

#include "app/kit/PaintedButton.h"

namespace velmora {

class PopupButton : public PaintedButton {
    Q_OBJECT

  public:
    explicit PopupButton(QWidget* parent = nullptr);
    ~PopupButton() override;

    QMenu* menu() const { return m_menu.get(); }
    QAccessible::Role accessibleRole() const override { return QAccessible::ButtonMenu; }

  signals:
    // The menu is about to open (tests answer it while the menu is up).
    void menuOpening();

  private:
    void openMenu();

    std::unique_ptr<QMenu> m_menu;
};

} // namespace velmora
