// SPDX-License-Identifier: GPL-3.0-or-later
// Whole-image pixel operations on linear premultiplied frames. Each runs in row
// bands on the pool and writes into a buffer the caller owns and reuses.
#pragma once

#include <vector>

#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"
#include "engine/render/core/PixelF.h"

namespace slideengine {

class ThreadPool;

// Every pixel of dst set to colour (dst keeps its size).
void fill(ImageF& dst, PixelF colour, ThreadPool& pool);

// dst = top over dst (premultiplied source-over). Same sizes required.
void compositeOver(const ImageF& top, ImageF& dst, ThreadPool& pool);

// dst = a (1 - t) + b t. Same sizes required; dst is resized and may alias neither input.
void dissolve(const ImageF& a, const ImageF& b, float t, ImageF& dst, ThreadPool& pool);

// dst = src with red, green and blue times rgb and every channel times alpha
// (on premultiplied values that is alpha times alpha). dst may be src.
void scaleChannels(const ImageF& src, float rgb, float alpha, ImageF& dst, ThreadPool& pool);

// Each output channel = dot(vector, straight RGBA) + bias, on un-premultiplied
// values, then premultiplied again; alpha clamped to [0, 1]. dst may be src.
struct ColorMatrix {
    float r[4] = {1, 0, 0, 0};
    float g[4] = {0, 1, 0, 0};
    float b[4] = {0, 0, 1, 0};
    float a[4] = {0, 0, 0, 1};
    float bias[4] = {0, 0, 0, 0};
};
void applyColorMatrix(const ImageF& src, const ColorMatrix& m, ImageF& dst, ThreadPool& pool);

// Sets alpha to 1 keeping the premultiplied colour: the image composited over black.
void flattenOverBlack(ImageF& img, ThreadPool& pool);

// The pixels of src inside the integer rectangle (x, y, width, height), given in
// engine geometry (bottom-left origin); parts outside src are transparent, so
// this also pads. dst is resized to width x height.
void crop(const ImageF& src, int x, int y, int width, int height, ImageF& dst, ThreadPool& pool);

// Fills dst with a radial gradient: colour0 (straight linear RGBA) within radius0
// of centre, colour1 from radius1 on, linear in between (interpolated straight,
// then premultiplied). Centre in engine geometry.
void radialGradient(ImageF& dst, PointD centre, double radius0, double radius1, PixelF colour0Straight,
                    PixelF colour1Straight, ThreadPool& pool);

// Composites over dst a flat rectangle of premultiplied colour blurred by a
// Gaussian of sigma (the shadow of a card), computed exactly from erf rather
// than by convolution. rect in engine geometry; sigma <= 0 draws the sharp,
// area-antialiased rectangle.
// The 1-D profile of a blurred interval [lo, hi] at pixel centres 0.5 ... n - 0.5:
// the Gaussian's mass inside the interval. sigma 0 gives pixel coverage.
void blurredInterval(double lo, double hi, double sigma, int n, std::vector<float>& out);
void drawBlurredRectangle(ImageF& dst, const RectD& rect, PixelF colour, double sigma, ThreadPool& pool);
// The same for some rows of the frame only.
void drawBlurredRectangle(FrameRows dst, const RectD& rect, PixelF colour, double sigma, ThreadPool& pool);

} // namespace slideengine
