// SPDX-License-Identifier: GPL-3.0-or-later
// When a text layer shows and how its entrance and exit look at a given time:
// pure arithmetic, kept apart from the drawing so it can be checked exactly.
#pragma once

#include "engine/model/TextEffect.h"

#include <optional>

namespace slideengine {

// A layer's time window in seconds. It is drawn for tIn <= t <= tOut.
struct TextWindow {
    double tIn = 0;
    double tOut = 0;
};

// The window of a layer with the given delay on a slide whose hold starts at
// holdStart and lasts hold seconds: it enters delay seconds into the hold, never
// before the hold and never later than 1 s before its end, and leaves with it.
TextWindow textWindow(double holdStart, double hold, double delay);

// Seconds the entrance takes: 0.7, or for the typewriter 0.06 s a character
// held between 0.5 and 2.5 s.
double entranceDuration(TextEffect effect, int characterCount);

// How to draw the layer's bitmap at one moment. Offsets are in pixels of the
// engine's geometry (y upwards).
struct TextFrameState {
    double alpha = 1; // multiplies colour and alpha
    double dx = 0;
    double dy = 0;
    double scale = 1;        // about the bitmap's centre
    double blurSigma = 0;    // pixels; 0 means no blur
    int visibleCount = 0;    // grapheme clusters shown
    double wipeFraction = 1; // share of the bitmap's width revealed from the left
};

// The state at time t of a layer of characterCount grapheme clusters with the
// given effect and window. size is the layer's raw size (a fraction of the
// frame height), width and height the frame's. No value when nothing is drawn:
// outside the window, or while the typewriter has typed nothing yet.
std::optional<TextFrameState> textFrameState(TextEffect effect, int characterCount, const TextWindow& window,
                                             double t, double size, double width, double height);

} // namespace slideengine
