// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/WholeVideoFade.h"

#include <algorithm>

namespace slideengine {

namespace {

double smoothstep01(double u) {
    u = std::clamp(u, 0.0, 1.0);
    return std::min(u * u * (3.0 - 2.0 * u), 1.0);
}

} // namespace

// The two fades overlap only in a video shorter than two frames; the darker one then wins.
double wholeVideoFadeFactor(double t, double totalDuration, double fadeInFromBlack, double fadeOutToBlack,
                            std::int64_t fps) {
    const double cap = totalDuration / 4.0;
    const double fadeIn = std::min(cap, fadeInFromBlack);
    const double fadeOut = std::min(cap, fadeOutToBlack);
    double factor = 1.0;
    if (fadeIn > 0.0 && t < fadeIn) {
        factor = smoothstep01(t / fadeIn);
    }
    if (fadeOut > 0.0) {
        // The last frame starts here: for 10 s at 30 fps that is 299/30 s, where v is 0 and so is
        // the factor. The max keeps an fps of 0 from dividing by zero.
        const double end = totalDuration - 1.0 / static_cast<double>(std::max<std::int64_t>(fps, 1));
        if (t > end - fadeOut) {
            const double v = end - t < 0.0 ? 0.0 : (end - t) / fadeOut;
            factor = std::min(factor, smoothstep01(v));
        }
    }
    return factor;
}

} // namespace slideengine
