// SPDX-License-Identifier: GPL-3.0-or-later
// Lanczos-3 resampling by a scale factor, separable, in linear light with
// premultiplied alpha. Used once per slide, never per frame.
#pragma once

#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The output size for scale: the smallest whole-pixel size containing w s by
// h s (a product within 1e-6 of a whole number is taken as that number).
PixelSize lanczosOutputSize(int width, int height, double scale);

// dst (resized to lanczosOutputSize) = src resampled by scale in both axes.
// Edges are clamped, so borders keep their brightness. Ringing is clamped to
// a valid premultiplied range.
void lanczosScale(const ImageF& src, double scale, ImageF& dst, ThreadPool& pool);
// 8-bit in and out: decoded to linear on the fly, encoded back with rounding.
void lanczosScale(const Image8& src, double scale, Image8& dst, ThreadPool& pool);

} // namespace slideengine
