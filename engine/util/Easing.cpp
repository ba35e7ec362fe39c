// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slideengine {

// Eases a progress value with plain stateless arithmetic; every curve holds its input to the end
// values, while the blend at the end takes its factor as given.
double Easing::clamp01(double x) {
    double v = x <= 0 ? 0.0 : x;
    return v > 1 ? 1.0 : v;
}

double Easing::smooth(double x) {
    double t = clamp01(x);
    return t * t * (3 - 2 * t);
}

double Easing::inOutSine(double x) {
    if (x <= 0) return -0.0;
    double t = std::min(x, 1.0);
    return (std::cos(std::numbers::pi * t) - 1) * -0.5;
}

double Easing::inOutCubic(double x) {
    if (x <= 0) return 0.0;
    if (x > 1) x = 1;
    if (x < 0.5) return ((4 * x) * x) * x;
    // The halves meet at 0.5: 4 * 0.125 and 1 - 0.5 * 1 both give 0.5.
    return std::pow(2 - 2 * x, 3.0) * -0.5 + 1;
}

double lerp(double a, double b, double t) { return a + (b - a) * t; }

} // namespace slideengine
