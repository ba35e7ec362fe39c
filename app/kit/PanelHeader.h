// SPDX-License-Identifier: GPL-3.0-or-later
// The titled bar at the top of a panel: the title at its full width, an optional
// subtitle cut in the middle, and the caller's controls at the trailing end.
#pragma once

#include "app/kit/PanelBar.h"

class QLabel;

namespace velmora {

class ElidedLabel;

class PanelHeader : public PanelBar {
    Q_OBJECT

  public:
    // An empty subtitle shows none.
    explicit PanelHeader(const QString& title, const QString& subtitle = {}, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);
    ElidedLabel* subtitle() const { return m_subtitle; }
    // The trailing controls go here, in order.
    QHBoxLayout* trailing() const { return m_trailing; }

  private:
    QLabel* m_title;
    ElidedLabel* m_subtitle;
    QHBoxLayout* m_trailing;
};

} // namespace velmora
