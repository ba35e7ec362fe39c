// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/PositionLabel.h"

#include <QHBoxLayout>

#include "app/kit/FirstThatFits.h"
#include "app/kit/Theme.h"
#include "app/kit/TimecodeLabel.h"

namespace velmora {

// Puts the current time and the total in one row, the total inside a FirstThatFits that takes the
// remaining width. The accessible name for the total sits on that holder and is rebuilt whenever
// the total changes.
PositionLabel::PositionLabel(double total, QWidget* parent)
    : QWidget(parent), m_current(new TimecodeLabel(0, Theme::text)),
      m_total(new TimecodeLabel(total, Theme::secondary)), m_totalRoom(new FirstThatFits) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    m_current->setAccessibleName(QStringLiteral("Vị trí phát"));
    row->addWidget(m_current, 0, Qt::AlignVCenter);
    m_totalRoom->add(m_total);
    // A zero-width second choice, so the row can drop the total without needing room for anything
    // else.
    auto* nothing = new QWidget;
    nothing->setFixedSize(0, 1);
    m_totalRoom->add(nothing);
    row->addWidget(m_totalRoom, 1, Qt::AlignVCenter);
    setTotal(total);
}

void PositionLabel::setCurrentTime(double seconds) {
    m_current->setSeconds(seconds);
}

void PositionLabel::setTotal(double seconds) {
    m_total->setSeconds(seconds);
    // The name reuses the label's formatted text, so the seconds must be set first.
    m_totalRoom->setAccessibleName(QStringLiteral("Tổng thời lượng ") + m_total->text());
}

bool PositionLabel::showsTotal() const {
    return m_totalRoom->shown() == m_total && m_total->isVisibleTo(this);
}

} // namespace velmora
