// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/FilterChips.h"

#include <QHBoxLayout>

#include "app/kit/FilterChip.h"

namespace velmora {

// Lays out one chip per browser filter and keeps their titles and highlight. A click only emits
// chosen() with the chip's filter; the highlight moves when setFilter() is called, so the owner
// has to answer the signal.
FilterChips::FilterChips(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (BrowserFilter filter : allBrowserFilters) {
        auto* chip = new FilterChip(browserFilterLabel(filter), filter == m_filter, this);
        connect(chip, &FilterChip::clicked, this, [this, filter] { emit chosen(filter); });
        m_chips[static_cast<int>(filter)] = chip;
        row->addWidget(chip, 0, Qt::AlignVCenter);
    }
    row->addStretch(1);
}

QString FilterChips::title(BrowserFilter filter, std::optional<int> total, std::optional<int> used) {
    std::optional<int> count;
    switch (filter) {
    case BrowserFilter::all:
        count = total;
        break;
    case BrowserFilter::unused:
        // Needs both numbers: 12 in total with 5 used gives 7. With either missing the count stays
        // unset.
        if (total && used) count = *total - *used;
        break;
    case BrowserFilter::used:
        count = used;
        break;
    }
    const QString label = browserFilterLabel(filter);
    // A count of zero is still written; only an unknown count leaves the bare label.
    return count ? label + QLatin1Char(' ') + QString::number(*count) : label;
}

void FilterChips::setCounts(std::optional<int> total, std::optional<int> used) {
    for (BrowserFilter filter : allBrowserFilters)
        chip(filter)->setTitle(title(filter, total, used));
}

void FilterChips::setFilter(BrowserFilter filter) {
    m_filter = filter;
    for (BrowserFilter each : allBrowserFilters)
        chip(each)->setActive(each == filter);
}

} // namespace velmora
