// SPDX-License-Identifier: GPL-3.0-or-later
// The inspectors' menu button: a pill 144 to 190 pixels wide with its title (cut at the
// end when too long) and an up-down chevron that always stays whole.
#pragma once

#include "app/kit/PopupButton.h"

namespace velmora {

class InspectorPopup : public PopupButton {
    Q_OBJECT

  public:
    static constexpr int height = 26, minWidth = 144, maxWidth = 190;

    explicit InspectorPopup(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // The title as drawn at the current width.
    QString shownTitle() const;
    QColor fill() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintContent(QPainter& painter) override;
    QPainterPath focusShape() const override;
};

} // namespace velmora
