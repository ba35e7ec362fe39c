// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/TextAnimation.h"

#include <algorithm>
#include <cmath>

namespace slideengine {

// Turns a moment in time into the drawing state of a text layer. textWindow fixes when the layer
// shows; textFrameState maps a time in that window to entrance progress p, eased to e, and an exit
// fade s, from which each effect fills its own fields. Nothing is kept between calls, so times may
// be asked for in any order.
TextWindow textWindow(double holdStart, double hold, double delay) {
    return {holdStart + std::min(std::max(delay, 0.0), std::max(hold - 1.0, 0.0)), holdStart + hold};
}

double entranceDuration(TextEffect effect, int characterCount) {
    if (effect == TextEffect::typewriter) return std::clamp(0.06 * characterCount, 0.5, 2.5);
    return 0.7;
}

std::optional<TextFrameState> textFrameState(TextEffect effect, int n, const TextWindow& window, double t,
                                             double size, double width, double height) {
    // The negated test also turns a NaN time away.
    if (!(window.tIn <= t && t <= window.tOut)) return std::nullopt;
    const double p = std::clamp((t - window.tIn) / entranceDuration(effect, n), 0.0, 1.0);
    // Cubic ease-out: p = 0.5 already gives e = 0.875.
    const double e = 1.0 - std::pow(1.0 - p, 3.0);
    // The exit fills the last 0.5 s; 0.25 s before tOut, q and s are both 0.5.
    const double q = std::clamp(2.0 * (window.tOut - t), 0.0, 1.0);
    const double s = q * q * (3.0 - 2.0 * q);

    TextFrameState state;
    state.visibleCount = n;
    switch (effect) {
    case TextEffect::none:
        break;
    case TextEffect::fade:
        state.alpha = e * s;
        break;
    case TextEffect::slideUp:
        state.alpha = e * s;
        state.dy = -0.05 * height * (1.0 - e);
        break;
    case TextEffect::slideLeft:
        state.alpha = e * s;
        state.dx = -0.06 * width * (1.0 - e);
        break;
    case TextEffect::zoomIn:
        state.alpha = e * s;
        state.scale = 0.8 + 0.2 * e;
        break;
    case TextEffect::pop: {
        state.alpha = std::min(3.0 * p, 1.0) * s;
        const double b = p - 1.0;
        // Ease-out with overshoot: from 0.4 past 1 and back to exactly 1.
        state.scale = 0.4 + 0.6 * (1.0 + 2.70158 * b * b * b + 1.70158 * b * b);
        break;
    }
    case TextEffect::blurIn: {
        state.alpha = e * s;
        const double sigma = 0.45 * size * height * (1.0 - e);
        state.blurSigma = sigma > 0.3 ? sigma : 0.0;
        break;
    }
    case TextEffect::typewriter:
        state.alpha = s;
        // Rounding up shows the first character as soon as p exceeds 0.
        state.visibleCount = static_cast<int>(std::ceil(p * n));
        break;
    case TextEffect::wipe:
        state.alpha = s;
        state.wipeFraction = e;
        break;
    }
    // An empty text (n = 0) ends here for every effect.
    if (state.visibleCount < 1) return std::nullopt;
    return state;
}

} // namespace slideengine
