// SPDX-License-Identifier: GPL-3.0-or-later
// The geometry of one framed slide, with no pixels: where the baked photo, its
// shadow and its backdrop go at a moment of the camera motion. Kept apart from
// the drawing so that every rule of the framing can be checked by numbers.
// All positions are output pixels with the origin at the bottom left.
#pragma once

#include "engine/model/Size.h"
#include "engine/render/core/Geometry.h"

#include <optional>

namespace slideengine {

// (x, y) -> (scale x + tx, scale y + ty).
struct Placement {
    double scale = 1.0;
    double tx = 0.0;
    double ty = 0.0;
};

// The two ends of a camera motion; a still photo has scale 1 and pan 0 at both.
struct MotionEnds {
    double startScale = 1.0;
    double endScale = 1.0;
    double startPanX = 0.0;
    double startPanY = 0.0;
    double endPanX = 0.0;
    double endPanY = 0.0;

    // The zoom the baked photo carries so that no frame ever upsamples it.
    double headroom() const;
};

enum class FramedLayout { fill, fit };

struct FramingPlan {
    Placement main;         // the baked photo
    double mainWidth = 0.0; // its size on the frame
    double mainHeight = 0.0;
    // Fit layout only: the flat shadow rectangle before its blur, and the backdrop.
    std::optional<RectD> shadow;
    double shadowSigma = 0.0;
    std::optional<Placement> backdrop;
};

// Shadow colour of the fitted photo: black at this alpha.
inline constexpr double kFitShadowAlpha = 0.55;

// Where everything goes for a baked photo and an optional baked backdrop at
// motion progress x (below 0 counts as 0, above 1 as 1).
FramingPlan planFraming(FramedLayout layout, Size main, std::optional<Size> backdrop,
                        const MotionEnds& motion, double progress, Size frame);

// True when a photo of this size, asked to lay itself out on its own, fills the
// frame; false when it is fitted over its backdrop.
bool autoLayoutFills(Size image, Size frame, double fillThreshold);

// The one scale the decoded photo is resampled by during preparation.
double preparationScale(FramedLayout layout, Size image, Size frame, double headroom);

} // namespace slideengine
