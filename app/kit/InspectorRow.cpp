// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorRow.h"

#include <QHBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/Theme.h"

namespace velmora {

InspectorRow::InspectorRow(const QString& label, QWidget* control, QWidget* parent)
    : QWidget(parent), m_label(new ElidedLabel(label, Qt::ElideRight, Theme::label(), Theme::secondary)),
      m_control(control) {
    setAccessibleName(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    m_label->setFixedWidth(labelWidth);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    control->setFont(Theme::label());
    if (control->accessibleName().isEmpty()) control->setAccessibleName(label);
    const bool stretches = control->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
    if (!stretches) row->addStretch(1);
    row->addWidget(control, stretches ? 1 : 0, Qt::AlignVCenter);
}

// Not setMinimumHeight: an explicit minimum would also cap what the row asks of its
// column, and a page squeezed to its minimum would cut a taller control to 26 pixels.
QSize InspectorRow::sizeHint() const {
    return QWidget::sizeHint().expandedTo({0, minHeight});
}

QSize InspectorRow::minimumSizeHint() const {
    return QWidget::minimumSizeHint().expandedTo({0, minHeight});
}

} // namespace velmora
