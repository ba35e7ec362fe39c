// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/BrowserFilter.h"

namespace velmora {

// Turns a filter into raw text and back, into a label, and into a test on a photo's use count.
std::string_view rawValue(BrowserFilter filter) {
    switch (filter) {
    case BrowserFilter::all:
        return "all";
    case BrowserFilter::unused:
        return "unused";
    case BrowserFilter::used:
        return "used";
    }
    return "all";
}

std::optional<BrowserFilter> browserFilterFromRawValue(std::string_view text) {
    // Searching through rawValue() keeps the spelling in one place. The match is exact, so "Used"
    // gives nullopt.
    for (BrowserFilter filter : allBrowserFilters)
        if (rawValue(filter) == text) return filter;
    return std::nullopt;
}

QString browserFilterLabel(BrowserFilter filter) {
    switch (filter) {
    case BrowserFilter::all:
        return QStringLiteral("Tất cả");
    case BrowserFilter::unused:
        return QStringLiteral("Chưa dùng");
    case BrowserFilter::used:
        return QStringLiteral("Đã dùng");
    }
    return {};
}

bool browserFilterKeeps(BrowserFilter filter, int uses) {
    switch (filter) {
    case BrowserFilter::all:
        return true;
    case BrowserFilter::unused:
        // Together with the test for used, this puts every count in exactly one group, a negative
        // one under unused.
        return uses <= 0;
    case BrowserFilter::used:
        return uses >= 1;
    }
    return true;
}

} // namespace velmora
