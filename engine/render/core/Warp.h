// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing an image into a frame under an affine map, with bilinear sampling.
// This is the per-frame workhorse of framing and of the moving transitions.
#pragma once

#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;

enum class EdgeMode {
    transparent, // outside the source is transparent: edges are antialiased
    clamp,       // the edge pixels extend to infinity: every destination pixel is covered
};

enum class BlendMode {
    over,    // source-over onto what dst holds
    replace, // dst takes the sampled value (transparent where nothing maps)
};

struct WarpOptions {
    EdgeMode edge = EdgeMode::transparent;
    BlendMode blend = BlendMode::over;
    float opacity = 1.0f; // multiplies the sampled premultiplied value
    // Frame pixels left as they are (a part someone else draws): nothing is
    // written there, in either blend mode.
    PixelRect skip{};
};

// Draws src, whose extent is (0, 0, w, h) in engine geometry, transformed by
// srcToDst (engine geometry of dst, origin bottom left) into dst. Sampling is
// bilinear at the inverse-mapped pixel centre, so an identity or whole-pixel
// translation copies pixels exactly. With blend over, only destination rows and
// columns the source can reach are touched.
void drawTransformed(const ImageF& src, const AffineTransform& srcToDst, ImageF& dst, ThreadPool& pool,
                     const WarpOptions& options = {});

// The same from an 8-bit sRGB straight-alpha source (a baked slide, a bitmap):
// texels are linearised and premultiplied before interpolation.
void drawTransformed(const Image8& src, const AffineTransform& srcToDst, ImageF& dst, ThreadPool& pool,
                     const WarpOptions& options = {});

// The same for some rows of the frame only (a band drawn on its own).
void drawTransformed(const Image8& src, const AffineTransform& srcToDst, FrameRows dst, ThreadPool& pool,
                     const WarpOptions& options = {});
void drawTransformed(const ImageF& src, const AffineTransform& srcToDst, FrameRows dst, ThreadPool& pool,
                     const WarpOptions& options = {});

} // namespace slideengine
