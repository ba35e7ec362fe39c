// SPDX-License-Identifier: GPL-3.0-or-later
// The borderless pull-down of panel headers: a short title with a small down chevron,
// secondary at rest and text under the pointer. The help text is the tooltip.
#pragma once

#include "app/kit/PopupButton.h"

namespace velmora {

class HeaderPopup : public PopupButton {
    Q_OBJECT

  public:
    static constexpr int height = 22;

    HeaderPopup(const QString& title, const QString& help, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QColor textColour() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintContent(QPainter& painter) override;
};

} // namespace velmora
