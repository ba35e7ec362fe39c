// SPDX-License-Identifier: GPL-3.0-or-later
// Private to the transitions: the per-pixel helpers the drawn kinds share and
// the entry points of each family. Only the transitions' .cpp files include it.
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;

namespace transitions {

inline float smooth01(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return x * x * (3.0f - 2.0f * x);
}

inline __m128 load(const ImageF& img, int x, int row) {
    return _mm_loadu_ps(img.row(row) + 4 * x);
}

inline __m128 mix(__m128 a, __m128 b, float t) {
    return _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), _mm_set1_ps(t)));
}

inline __m128 scale(__m128 v, float k) {
    return _mm_mul_ps(v, _mm_set1_ps(k));
}

// Bilinear sample at pixel-centre coordinates (column, top row index). clamp:
// the edges extend to infinity; otherwise outside is transparent.
inline __m128 sample(const ImageF& img, float sx, float sy, bool clamp) {
    const int w = img.width, h = img.height;
    if (clamp) {
        sx = std::clamp(sx, 0.0f, float(w - 1));
        sy = std::clamp(sy, 0.0f, float(h - 1));
    } else if (!(sx > -1.0f && sy > -1.0f && sx < float(w) && sy < float(h))) {
        return _mm_setzero_ps();
    }
    const float fx0 = std::floor(sx), fy0 = std::floor(sy);
    const int x0 = static_cast<int>(fx0), y0 = static_cast<int>(fy0);
    const float fx = sx - fx0, fy = sy - fy0;
    if (x0 >= 0 && y0 >= 0 && x0 + 1 < w && y0 + 1 < h) {
        const float* p0 = img.row(y0) + 4 * x0;
        const float* p1 = p0 + 4 * static_cast<size_t>(w);
        const __m128 top = mix(_mm_loadu_ps(p0), _mm_loadu_ps(p0 + 4), fx);
        const __m128 bottom = mix(_mm_loadu_ps(p1), _mm_loadu_ps(p1 + 4), fx);
        return mix(top, bottom, fy);
    }
    auto texel = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) {
            if (!clamp) return _mm_setzero_ps();
            x = std::clamp(x, 0, w - 1);
            y = std::clamp(y, 0, h - 1);
        }
        return load(img, x, y);
    };
    const __m128 top = mix(texel(x0, y0), texel(x0 + 1, y0), fx);
    const __m128 bottom = mix(texel(x0, y0 + 1), texel(x0 + 1, y0 + 1), fx);
    return mix(top, bottom, fy);
}

// Over black: the premultiplied colour with alpha 1.
inline void storeOpaque(float* d, __m128 v) {
    _mm_storeu_ps(d, _mm_blend_ps(v, _mm_set1_ps(1.0f), 0x8));
}

// Everything the drawn kinds need about the frame.
struct Frame {
    int width = 0;
    int height = 0;
    double unit = 1;
    const ImageF* shading = nullptr;
};

void swipe(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
           ThreadPool& pool);
void barsSwipe(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
               ThreadPool& pool);
void copyMachine(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
                 ThreadPool& pool);
void mod(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
         ThreadPool& pool);
void flash(const Frame& f, const ImageF& a, const ImageF& b, float e, ImageF& out, ThreadPool& pool);
void pageCurl(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
              ThreadPool& pool);
void ripple(const Frame& f, const ImageF& a, const ImageF& b, float e, ImageF& out, ThreadPool& pool);

} // namespace transitions
} // namespace slideengine
