// SPDX-License-Identifier: GPL-3.0-or-later
// The fade in from black at the start of the video and out to black at its end.
#pragma once

#include <cstdint>

namespace slideengine {

// The factor every frame's colour is multiplied by at time t (seconds): 0 is
// black, 1 leaves the frame untouched. Each fade is at most a quarter of the
// video, and the fade out reaches black one frame before the end, so the last
// frame written is black.
double wholeVideoFadeFactor(double t, double totalDuration, double fadeInFromBlack, double fadeOutToBlack,
                            std::int64_t fps);

} // namespace slideengine
