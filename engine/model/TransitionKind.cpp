// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/TransitionKind.h"

#include <utility>

namespace slideengine {

namespace {

// Converts between TransitionKind values and their names. Both lookups walk this one table, so the
// two directions agree, and a new kind needs its row here to be written and read.
constexpr std::pair<TransitionKind, std::string_view> names[] = {
    {TransitionKind::dissolve, "dissolve"},
    {TransitionKind::swipe, "swipe"},
    {TransitionKind::barsSwipe, "barsSwipe"},
    {TransitionKind::copyMachine, "copyMachine"},
    {TransitionKind::mod, "mod"},
    {TransitionKind::flash, "flash"},
    {TransitionKind::pageCurl, "pageCurl"},
    {TransitionKind::ripple, "ripple"},
    {TransitionKind::pushLeft, "pushLeft"},
    {TransitionKind::pushRight, "pushRight"},
    {TransitionKind::pushUp, "pushUp"},
    {TransitionKind::pushDown, "pushDown"},
    {TransitionKind::slideLeft, "slideLeft"},
    {TransitionKind::slideRight, "slideRight"},
    {TransitionKind::slideUp, "slideUp"},
    {TransitionKind::slideDown, "slideDown"},
    {TransitionKind::zoomCrossfade, "zoomCrossfade"},
    {TransitionKind::fadeThroughBlack, "fadeThroughBlack"},
    {TransitionKind::blurDissolve, "blurDissolve"},
};

} // namespace

// The view points at a string literal, so it stays valid for the whole run.
std::string_view rawValue(TransitionKind value) {
    for (const auto& [item, name] : names)
        if (item == value) return name;
    // Reached for a value without a row; the name is then empty.
    return {};
}

std::optional<TransitionKind> transitionKindFromRawValue(std::string_view text) {
    // The whole text has to match: "push" does not find "pushLeft".
    for (const auto& [item, name] : names)
        if (name == text) return item;
    return std::nullopt;
}

} // namespace slideengine
