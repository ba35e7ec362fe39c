// SPDX-License-Identifier: GPL-3.0-or-later
// Frames a prepared slide at a moment of its camera motion: an affine transform
// of the baked photo over black, or for the fit layout over its shadow and its
// slowly zooming backdrop. The output is exactly the frame.
//
// Threads: image() keeps no state; several threads may frame at once into
// buffers of their own.
#pragma once

#include "engine/render/SlideFraming.h"
#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"

namespace slideengine {

class MotionKind;
struct PreparedSlide;
class ThreadPool;

// The two ends of a slide's motion: a Ken Burns move, or still.
MotionEnds motionEnds(const MotionKind& motion);

class SlideCompositor {
  public:
    SlideCompositor(int width, int height);

    // (0, 0, W, H).
    RectD frame() const { return {0, 0, double(m_width), double(m_height)}; }

    // out (resized to the frame, its allocation reused) = slide framed with its
    // motion at progress (0 to 1; outside holds the ends), opaque.
    void image(const PreparedSlide& slide, const MotionKind& motion, double progress, ImageF& out,
               ThreadPool& pool) const;
    // The same with a scratch buffer the caller keeps from frame to frame, so
    // that framing allocates nothing once warm.
    void image(const PreparedSlide& slide, const MotionKind& motion, double progress, ImageF& out,
               ThreadPool& pool, ImageF& scratch) const;

    // Rows [out.firstRow, out.firstRow + out.rows.height) of that frame only, the
    // same pixels as the whole frame has there; out.rows has the frame's width.
    void image(const PreparedSlide& slide, const MotionKind& motion, double progress, FrameRows out,
               ThreadPool& pool, ImageF& scratch) const;

    // The same, leaving skip (a part of interior(), frame rows) as it is, and
    // around the photo drawing only within outer (pixels beyond may be left
    // as they are); an empty outer is the whole frame.
    void image(const PreparedSlide& slide, const FramingPlan& plan, FrameRows out, ThreadPool& pool,
               ImageF& scratch, const PixelRect& skip, const PixelRect& outer = {}) const;

    // Where everything goes, without drawing.
    FramingPlan plan(const PreparedSlide& slide, const MotionKind& motion, double progress) const;

    // The frame pixels (top-down rows) that show nothing but the opaque photo,
    // whole, kept two pixels clear of its antialiased edge; empty when the
    // photo has transparency or the layout draws it otherwise.
    PixelRect interior(const PreparedSlide& slide, const FramingPlan& plan) const;

    // The photo's transform onto the frame in a plan.
    static AffineTransform photoTransform(const FramingPlan& plan);

  private:
    // Fit layout, opaque photo: draws backdrop and shadow only where the photo
    // leaves them visible. False when the photo hides too little for that.
    bool drawAroundPhoto(const PreparedSlide& slide, const FramingPlan& plan, const FrameRows& out,
                         ThreadPool& pool, ImageF& scratch, PixelRect outer) const;
    // The photo's fully covered whole pixels, frame rows; empty when they do
    // not lie inside the frame.
    PixelRect coveredPixels(const FramingPlan& plan) const;

    int m_width;
    int m_height;
};

} // namespace slideengine
