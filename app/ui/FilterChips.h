// SPDX-License-Identifier: GPL-3.0-or-later
// The row of the three filter chips, with or without their counts.
// Values in, signals out: setFilter() only draws; chosen() comes from a click.
#pragma once

#include <array>
#include <optional>

#include <QWidget>

#include "app/ui/BrowserFilter.h"

namespace velmora {

class FilterChip;

class FilterChips final : public QWidget {
    Q_OBJECT

  public:
    explicit FilterChips(QWidget* parent = nullptr);

    // Counts are shown only when given; "Chưa dùng" needs both.
    void setCounts(std::optional<int> total, std::optional<int> used);
    void setFilter(BrowserFilter filter);
    BrowserFilter filter() const { return m_filter; }
    FilterChip* chip(BrowserFilter filter) const { return m_chips[static_cast<int>(filter)]; }

    static QString title(BrowserFilter filter, std::optional<int> total, std::optional<int> used);

  signals:
    void chosen(BrowserFilter filter);

  private:
    std::array<FilterChip*, 3> m_chips{};
    BrowserFilter m_filter = BrowserFilter::all;
};

} // namespace velmora
