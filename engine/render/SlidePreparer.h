// SPDX-License-Identifier: GPL-3.0-or-later
// Turns one slide into the images every frame of it is drawn from: the photo
// decoded at a bounded size, its layout resolved, resampled once with Lanczos
// to the largest size its motion needs, and for the fit layout a blurred,
// darkened backdrop. All baked in 8-bit sRGB.
//
// Threads: prepare may run on several threads at once (the prefetch pool and a
// frame thread falling back); it only reads its own fields and shares the pool.
#pragma once

#include "engine/model/LayoutMode.h"
#include "engine/model/RenderSettings.h"
#include "engine/render/core/Image.h"

#include <memory>

namespace slideengine {

struct PreparedSlide;
struct Slide;
class ThreadPool;

class SlidePreparer {
  public:
    // pool runs the row bands of the resampling and blurring; it outlives the preparer.
    SlidePreparer(ThreadPool& pool, const RenderSettings& settings);

    // Throws SlideEngineError::cannotLoadImage(imageURL) when the photo cannot be
    // decoded, renderFailed when an image cannot be made. Leaves nothing behind on failure.
    std::shared_ptr<const PreparedSlide> prepare(const Slide& slide) const;

    // The layout a photo of this decoded size takes: automatic resolves by shape.
    LayoutMode resolvedLayout(LayoutMode requested, int imageWidth, int imageHeight) const;

    // The longest side photos are decoded at: twice the output's longer side.
    int maxPixelSize() const;

    const RenderSettings& settings() const { return m_settings; }

  private:
    Image8 resampleAndRender(const Image8& photo, double scale) const;
    Image8 renderBlurredBackground(Image8 photo) const;

    ThreadPool& m_pool;
    RenderSettings m_settings;
};

} // namespace slideengine
