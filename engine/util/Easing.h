// SPDX-License-Identifier: GPL-3.0-or-later
// The easing curves behind camera motion, transitions and text effects.
#pragma once

namespace slideengine {

namespace Easing {

// x limited to [0, 1]; a NaN passes through unchanged.
double clamp01(double x);
// Smoothstep of x clamped to [0, 1]: zero slope at both ends.
double smooth(double x);
// (1 - cos(pi t)) / 2 with t = min(x, 1); -0 for x <= 0.
double inOutSine(double x);
// Cubic ease-in-out; 0 for x <= 0, 1 for x >= 1.
double inOutCubic(double x);

} // namespace Easing

// a + (b - a) * t; t is not clamped, so values outside [0, 1] extrapolate.
double lerp(double a, double b, double t);

} // namespace slideengine
