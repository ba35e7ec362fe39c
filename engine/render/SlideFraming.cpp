// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideFraming.h"

#include "engine/util/Easing.h"

#include <algorithm>

namespace slideengine {

namespace {

// The fitted photo fills at most this share of the frame in either axis.
constexpr double kFitBox = 0.94;
// Per unit of pan the fitted photo moves this share of the frame.
constexpr double kFitPanReach = 0.015;
constexpr double kShadowDrop = 0.008;  // of the frame height, downwards
constexpr double kShadowSigma = 0.012; // of the frame height
constexpr double kBackdropOversize = 1.05;
constexpr double kBackdropZoom = 0.04;

} // namespace

double MotionEnds::headroom() const {
    return std::max({1.0, startScale, endScale});
}

bool autoLayoutFills(Size image, Size frame, double fillThreshold) {
    const double imageAspect = image.width / image.height;
    const double frameAspect = frame.width / frame.height;
    const double mismatch = std::max(imageAspect / frameAspect, frameAspect / imageAspect);
    // A NaN mismatch (a degenerate size) fits rather than fills.
    return mismatch <= fillThreshold;
}

double preparationScale(FramedLayout layout, Size image, Size frame, double headroom) {
    if (layout == FramedLayout::fill) {
        return std::max(frame.width / image.width, frame.height / image.height) * headroom;
    }
    return std::min(kFitBox * frame.width / image.width, kFitBox * frame.height / image.height) * headroom;
}

FramingPlan planFraming(FramedLayout layout, Size main, std::optional<Size> backdrop,
                        const MotionEnds& motion, double progress, Size frame) {
    const double e = Easing::inOutSine(progress);
    const double s = (motion.startScale + e * (motion.endScale - motion.startScale)) / motion.headroom();
    const double panX = motion.startPanX + e * (motion.endPanX - motion.startPanX);
    const double panY = motion.startPanY + e * (motion.endPanY - motion.startPanY);
    const double sw = main.width * s;
    const double sh = main.height * s;

    FramingPlan plan;
    plan.mainWidth = sw;
    plan.mainHeight = sh;

    if (layout == FramedLayout::fill) {
        // The pan is a share of the overflow, so it never moves an edge past the frame's
        // edge while |pan| <= 1; it is not clamped beyond that.
        const double overflowX = std::max((sw - frame.width) / 2.0, 0.0);
        const double overflowY = std::max((sh - frame.height) / 2.0, 0.0);
        plan.main = {s, (frame.width - sw) / 2.0 + panX * overflowX,
                     (frame.height - sh) / 2.0 + panY * overflowY};
        return plan;
    }

    plan.main = {s, (frame.width - sw) / 2.0 + panX * frame.width * kFitPanReach,
                 (frame.height - sh) / 2.0 + panY * frame.height * kFitPanReach};
    plan.shadow = RectD{plan.main.tx, plan.main.ty - kShadowDrop * frame.height, sw, sh};
    plan.shadowSigma = kShadowSigma * frame.height;
    if (backdrop) {
        // Equal scales count as zooming in, so a still photo's backdrop still drifts.
        const double g = motion.startScale <= motion.endScale ? e : 1.0 - e;
        const double k = (1.0 + kBackdropZoom * g) / kBackdropOversize;
        plan.backdrop = Placement{k, (frame.width - backdrop->width * k) / 2.0,
                                  (frame.height - backdrop->height * k) / 2.0};
    }
    return plan;
}

} // namespace slideengine
