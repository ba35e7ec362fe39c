// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace slideengine {

// The nineteen transitions. The order is part of the seeded choice of the
// "random" preset: never reorder.
enum class TransitionKind {
    dissolve,
    swipe,
    barsSwipe,
    copyMachine,
    mod,
    flash,
    pageCurl,
    ripple,
    pushLeft,
    pushRight,
    pushUp,
    pushDown,
    slideLeft,
    slideRight,
    slideUp,
    slideDown,
    zoomCrossfade,
    fadeThroughBlack,
    blurDissolve,
};

inline constexpr std::array<TransitionKind, 19> allTransitionKinds{
    TransitionKind::dissolve,     TransitionKind::swipe,         TransitionKind::barsSwipe,
    TransitionKind::copyMachine,  TransitionKind::mod,           TransitionKind::flash,
    TransitionKind::pageCurl,     TransitionKind::ripple,        TransitionKind::pushLeft,
    TransitionKind::pushRight,    TransitionKind::pushUp,        TransitionKind::pushDown,
    TransitionKind::slideLeft,    TransitionKind::slideRight,    TransitionKind::slideUp,
    TransitionKind::slideDown,    TransitionKind::zoomCrossfade, TransitionKind::fadeThroughBlack,
    TransitionKind::blurDissolve,
};

// The case name, e.g. "fadeThroughBlack".
std::string_view rawValue(TransitionKind kind);
// Exact, case-sensitive match; nothing for any other string ("Dissolve" included).
std::optional<TransitionKind> transitionKindFromRawValue(std::string_view text);

} // namespace slideengine
