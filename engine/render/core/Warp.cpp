// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/Warp.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

// Texel fetch: linear premultiplied RGBA as one SSE register.
struct FloatTexels {
    const ImageF& img;
    __m128 load(int x, int y) const { return _mm_loadu_ps(img.row(y) + 4 * x); }
};

struct ByteTexels {
    const Image8& img;
    const float* lut;
    __m128 load(int x, int y) const {
        const std::uint8_t* p = img.row(y) + 4 * x;
        const float a = p[3] * (1.0f / 255.0f);
        return _mm_mul_ps(_mm_set_ps(1.0f, lut[p[2]], lut[p[1]], lut[p[0]]), _mm_set1_ps(a));
    }
};

// Inverse map from destination (column, top row index) to source pixel-centre
// coordinates (column, top row index): both flips folded into one affine map.
struct RowMap {
    double ax, ay, bx, by, cx, cy; // sx = ax X + bx R + cx ; sy = ay X + by R + cy
};

RowMap makeRowMap(const AffineTransform& srcToDst, int srcH, int dstH) {
    const AffineTransform inv = srcToDst.inverted();
    // destination engine point of (X, R): (X + 0.5, dstH - R - 0.5)
    // source engine (u, v) = inv of that; sx = u - 0.5, sy = srcH - v - 0.5
    RowMap m{};
    m.ax = inv.a;
    m.bx = -inv.c;
    m.cx = inv.a * 0.5 + inv.c * (dstH - 0.5) + inv.tx - 0.5;
    m.ay = -inv.b;
    m.by = inv.d;
    m.cy = srcH - 0.5 - (inv.b * 0.5 + inv.d * (dstH - 0.5) + inv.ty);
    return m;
}

// Columns [lo, hi) of a row where s0 + step X lies strictly inside (minV, maxV).
void narrow(double s0, double step, double minV, double maxV, double& lo, double& hi) {
    if (std::fabs(step) < 1e-12) {
        if (!(s0 > minV && s0 < maxV)) {
            lo = 1;
            hi = 0;
        }
        return;
    }
    double a = (minV - s0) / step;
    double b = (maxV - s0) / step;
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// For maps without rotation or shear the source column depends on the
// destination column alone: its texel index and weight are tabulated once.
struct ColumnTable {
    std::vector<int> x0;   // left texel, or -1 where the pixel needs the edge path
    std::vector<float> fx; // weight of the right texel
};

ColumnTable makeColumnTable(const RowMap& m, int sw, int dstW, bool clamp) {
    ColumnTable t;
    t.x0.resize(dstW);
    t.fx.resize(dstW);
    for (int x = 0; x < dstW; ++x) {
        double sx = m.ax * x + m.cx;
        if (clamp) sx = std::clamp(sx, 0.0, double(sw - 1));
        const double f0 = std::floor(sx);
        const int x0 = static_cast<int>(std::clamp(f0, -2.0, double(sw)));
        const bool inside = x0 >= 0 && x0 + 1 < sw;
        t.x0[x] = inside ? x0 : -1;
        t.fx[x] = static_cast<float>(sx - f0);
    }
    return t;
}

template <class Texels>
void warpRows(const Texels& tex, int sw, int sh, const RowMap& m, const FrameRows& dst, const WarpOptions& o,
              int r0, int r1, const ColumnTable* columns) {
    const int dstWidth = dst.rows.width;
    // The source columns the column table reaches, and two decoded rows of them.
    int spanLo = sw, spanHi = -1;
    if constexpr (std::is_same_v<Texels, ByteTexels>) {
        if (columns) {
            for (int x0 : columns->x0) {
                if (x0 < 0) continue;
                spanLo = std::min(spanLo, x0);
                spanHi = std::max(spanHi, x0 + 1);
            }
        }
    }
    struct Decoded {
        int y = -1;
        std::vector<float> texels;
    };
    thread_local Decoded decoded[2];
    // Row y's texels indexed by source column; keep: a row that must stay decoded.
    auto texelRow = [&](int y, int keep) -> const float* {
        if constexpr (std::is_same_v<Texels, FloatTexels>) {
            return tex.img.row(y);
        } else {
            for (Decoded& d : decoded)
                if (d.y == y && d.texels.size() == static_cast<std::size_t>(4 * sw)) return d.texels.data();
            Decoded& d = decoded[0].y == keep ? decoded[1] : decoded[0];
            d.texels.resize(static_cast<std::size_t>(4) * sw);
            for (int x = spanLo; x <= spanHi; ++x)
                _mm_storeu_ps(d.texels.data() + 4 * x, tex.load(x, y));
            d.y = y;
            return d.texels.data();
        }
    };
    // Rows decoded by an earlier call may hold other columns of another image.
    if constexpr (std::is_same_v<Texels, ByteTexels>) {
        decoded[0].y = decoded[1].y = -1;
    }
    const __m128 opacity = _mm_set1_ps(o.opacity);
    const bool clamp = o.edge == EdgeMode::clamp;
    const bool over = o.blend == BlendMode::over;
    // A sample into its pixel: at the layer's opacity, over what is there or in its place.
    const auto put = [&](float* d, __m128 v) {
        if (o.opacity != 1.0f) v = _mm_mul_ps(v, opacity);
        if (over) {
            const __m128 inv = _mm_sub_ps(_mm_set1_ps(1.0f), _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
            v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(d), inv));
        }
        _mm_storeu_ps(d, v);
    };
    const bool translation = !clamp && m.ax == 1.0 && m.ay == 0.0 && m.bx == 0.0 && m.by == 1.0;
    for (int r = r0; r < r1; ++r) {
        float* drow = dst.rows.row(r - dst.firstRow);
        const double sxR = m.bx * r + m.cx;
        const double syR = m.by * r + m.cy;
        int xBegin = 0, xEnd = dstWidth;
        if (!clamp) {
            double lo = -1, hi = dstWidth + 1.0;
            narrow(sxR, m.ax, -1.0, sw, lo, hi);
            narrow(syR, m.ay, -1.0, sh, lo, hi);
            if (lo > hi) {
                xBegin = xEnd = 0;
            } else {
                xBegin = static_cast<int>(std::clamp(std::floor(lo), 0.0, double(dstWidth)));
                xEnd = static_cast<int>(std::clamp(std::ceil(hi) + 1, 0.0, double(dstWidth)));
            }
            if (!over) {
                std::fill(drow, drow + 4 * xBegin, 0.0f);
                std::fill(drow + 4 * std::max(xBegin, xEnd), drow + 4 * dstWidth, 0.0f);
            }
        }
        auto pixel = [&](int x) {
            double sx = sxR + m.ax * x;
            double sy = syR + m.ay * x;
            if (clamp) {
                sx = std::clamp(sx, 0.0, double(sw - 1));
                sy = std::clamp(sy, 0.0, double(sh - 1));
            }
            const double fx0 = std::floor(sx);
            const double fy0 = std::floor(sy);
            const int x0 = static_cast<int>(fx0);
            const int y0 = static_cast<int>(fy0);
            const float fx = static_cast<float>(sx - fx0);
            const float fy = static_cast<float>(sy - fy0);
            __m128 s;
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < sw && y0 + 1 < sh) {
                const __m128 t00 = tex.load(x0, y0), t10 = tex.load(x0 + 1, y0);
                const __m128 t01 = tex.load(x0, y0 + 1), t11 = tex.load(x0 + 1, y0 + 1);
                const __m128 vfx = _mm_set1_ps(fx);
                const __m128 top = _mm_add_ps(t00, _mm_mul_ps(_mm_sub_ps(t10, t00), vfx));
                const __m128 bot = _mm_add_ps(t01, _mm_mul_ps(_mm_sub_ps(t11, t01), vfx));
                s = _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bot, top), _mm_set1_ps(fy)));
            } else {
                // At an edge: clamp mode repeats the border texel, transparent mode drops it.
                auto fetch = [&](int x, int y) {
                    if (clamp) return tex.load(std::clamp(x, 0, sw - 1), std::clamp(y, 0, sh - 1));
                    if (x < 0 || y < 0 || x >= sw || y >= sh) return _mm_setzero_ps();
                    return tex.load(x, y);
                };
                const __m128 w00 = _mm_set1_ps((1 - fx) * (1 - fy)), w10 = _mm_set1_ps(fx * (1 - fy));
                const __m128 w01 = _mm_set1_ps((1 - fx) * fy), w11 = _mm_set1_ps(fx * fy);
                s = _mm_add_ps(
                    _mm_add_ps(_mm_mul_ps(fetch(x0, y0), w00), _mm_mul_ps(fetch(x0 + 1, y0), w10)),
                    _mm_add_ps(_mm_mul_ps(fetch(x0, y0 + 1), w01), _mm_mul_ps(fetch(x0 + 1, y0 + 1), w11)));
            }
            put(drow + 4 * x, s);
        };
        // Beside a skipped part only a few pixels are left: sampled one by one,
        // without decoding whole source rows for them.
        const PixelRect& skip = o.skip;
        const bool skipped = !skip.empty() && r >= skip.top && r < skip.bottom;
        auto drawSpan = [&](int xBegin, int xEnd) {
            if (xEnd <= xBegin) return;
            int fastBegin = xEnd, fastEnd = xEnd;
            if constexpr (std::is_same_v<Texels, FloatTexels>) {
                // A pure translation with the row inside the source: every pixel mixes the
                // same four neighbours with the same weights, a contiguous loop.
                if (translation) {
                    const double fy0 = std::floor(syR);
                    const int y0 = static_cast<int>(fy0);
                    if (y0 >= 0 && y0 + 1 < sh) {
                        const double fx0 = std::floor(sxR);
                        const int ix = static_cast<int>(fx0);
                        fastBegin = std::clamp(-ix, xBegin, xEnd);
                        fastEnd = std::clamp(sw - 1 - ix, fastBegin, xEnd);
                        const float fx = static_cast<float>(sxR - fx0), fy = static_cast<float>(syR - fy0);
                        const float w00 = (1 - fx) * (1 - fy) * o.opacity, w10 = fx * (1 - fy) * o.opacity;
                        const float w01 = (1 - fx) * fy * o.opacity, w11 = fx * fy * o.opacity;
                        const float* s0 = tex.img.row(y0) + 4 * (fastBegin + ix);
                        const float* s1 = tex.img.row(y0 + 1) + 4 * (fastBegin + ix);
                        float* d = drow + 4 * fastBegin;
                        const int n = 4 * (fastEnd - fastBegin);
                        if (over) {
                            for (int i = 0; i < n; i += 4) {
                                float v[4];
                                for (int c = 0; c < 4; ++c)
                                    v[c] = w00 * s0[i + c] + w10 * s0[i + 4 + c] + w01 * s1[i + c] +
                                           w11 * s1[i + 4 + c];
                                const float k = 1.0f - v[3];
                                for (int c = 0; c < 4; ++c)
                                    d[i + c] = v[c] + d[i + c] * k;
                            }
                        } else {
                            for (int i = 0; i < n; ++i)
                                d[i] = w00 * s0[i] + w10 * s0[i + 4] + w01 * s1[i] + w11 * s1[i + 4];
                        }
                    }
                }
            }
            if (columns && fastBegin == xEnd && !skipped) {
                double sy = syR;
                if (clamp) sy = std::clamp(sy, 0.0, double(sh - 1));
                const double fy0 = std::floor(sy);
                const int y0 = static_cast<int>(fy0);
                if (y0 >= 0 && y0 + 1 < sh) {
                    const __m128 vfy = _mm_set1_ps(static_cast<float>(sy - fy0));
                    // Texels of the two source rows, indexed by column; 8-bit rows are
                    // decoded once and kept while the next destination rows need them.
                    const float* row0 = texelRow(y0, -1);
                    const float* row1 = texelRow(y0 + 1, y0);
                    for (int x = xBegin; x < xEnd; ++x) {
                        const int x0 = columns->x0[x];
                        if (x0 < 0) {
                            pixel(x);
                            continue;
                        }
                        const __m128 t00 = _mm_loadu_ps(row0 + 4 * x0), t10 = _mm_loadu_ps(row0 + 4 * x0 + 4);
                        const __m128 t01 = _mm_loadu_ps(row1 + 4 * x0), t11 = _mm_loadu_ps(row1 + 4 * x0 + 4);
                        const __m128 vfx = _mm_set1_ps(columns->fx[x]);
                        const __m128 top = _mm_add_ps(t00, _mm_mul_ps(_mm_sub_ps(t10, t00), vfx));
                        const __m128 bot = _mm_add_ps(t01, _mm_mul_ps(_mm_sub_ps(t11, t01), vfx));
                        __m128 v = _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bot, top), vfy));
                        put(drow + 4 * x, v);
                    }
                    return;
                }
            }
            for (int x = xBegin; x < fastBegin; ++x)
                pixel(x);
            for (int x = fastEnd; x < xEnd; ++x)
                pixel(x);
        };
        if (skipped) {
            drawSpan(xBegin, std::min(xEnd, skip.left));
            drawSpan(std::max(xBegin, skip.right), xEnd);
        } else {
            drawSpan(xBegin, xEnd);
        }
    }
}

template <class Texels>
void warp(const Texels& tex, int sw, int sh, const AffineTransform& t, const FrameRows& dst, ThreadPool& pool,
          const WarpOptions& o) {
    if (dst.rows.empty()) return;
    const bool degenerate = sw <= 0 || sh <= 0 || !(std::fabs(t.determinant()) > 1e-12);
    if (degenerate) {
        if (o.blend == BlendMode::replace) std::fill(dst.rows.pixels.begin(), dst.rows.pixels.end(), 0.0f);
        return;
    }
    const RowMap m = makeRowMap(t, sh, dst.frameHeight);
    ColumnTable table;
    // Rows beside a skipped part are sampled one pixel at a time: when every
    // row held is such a row (a band of a frame drawn around its photo), the
    // table would go unused.
    const bool everyRowSkipped =
        !o.skip.empty() && o.skip.top <= dst.firstRow && o.skip.bottom >= dst.firstRow + dst.rows.height;
    const bool tabulated = m.ay == 0.0 && m.bx == 0.0 && !everyRowSkipped;
    if (tabulated) table = makeColumnTable(m, sw, dst.rows.width, o.edge == EdgeMode::clamp);
    const int first = dst.firstRow;
    pool.parallelFor(
        dst.rows.height,
        [&](int r0, int r1) {
            warpRows(tex, sw, sh, m, dst, o, first + r0, first + r1, tabulated ? &table : nullptr);
        },
        8);
}

} // namespace

void drawTransformed(const ImageF& src, const AffineTransform& srcToDst, ImageF& dst, ThreadPool& pool,
                     const WarpOptions& options) {
    warp(FloatTexels{src}, src.width, src.height, srcToDst, FrameRows::whole(dst), pool, options);
}

void drawTransformed(const Image8& src, const AffineTransform& srcToDst, ImageF& dst, ThreadPool& pool,
                     const WarpOptions& options) {
    warp(ByteTexels{src, srgbDecodeTable()}, src.width, src.height, srcToDst, FrameRows::whole(dst), pool,
         options);
}

void drawTransformed(const ImageF& src, const AffineTransform& srcToDst, FrameRows dst, ThreadPool& pool,
                     const WarpOptions& options) {
    warp(FloatTexels{src}, src.width, src.height, srcToDst, dst, pool, options);
}

void drawTransformed(const Image8& src, const AffineTransform& srcToDst, FrameRows dst, ThreadPool& pool,
                     const WarpOptions& options) {
    warp(ByteTexels{src, srgbDecodeTable()}, src.width, src.height, srcToDst, dst, pool, options);
}

} // namespace slideengine
