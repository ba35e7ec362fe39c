// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/PixelOps.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

// Fills, blends, recolours, crops and draws on float RGBA frames, splitting the rows among the
// pool's bands. Operations that treat pixels alike wherever they lie go through forEachFloat,
// which hands each band over as one flat run of floats; those that need row numbers or a second
// source call parallelFor themselves. Rows are stored from the top while geometry counts y from
// the bottom, so crop, radialGradient and drawBlurredRectangle convert between the two. The
// blurred rectangle is built from two 1-D profiles computed before the bands start, which then
// just multiply them.
constexpr int kMinRows = 8;

// Runs fn(float* dst, const float* src, n floats) over contiguous row bands.
template <class Fn> void forEachFloat(const ImageF& src, ImageF& dst, ThreadPool& pool, Fn fn) {
    // Assumes rows packed without padding, and a dst that already has the size of src. A band is
    // whole rows, so n is a multiple of 4 and the callbacks can step pixel by pixel.
    const size_t rowFloats = static_cast<size_t>(src.width) * 4;
    pool.parallelFor(
        src.height,
        [&](int y0, int y1) {
            fn(dst.pixels.data() + y0 * rowFloats, src.pixels.data() + y0 * rowFloats, (y1 - y0) * rowFloats);
        },
        kMinRows);
}

} // namespace

void fill(ImageF& dst, PixelF c, ThreadPool& pool) {
    const size_t rowPixels = static_cast<size_t>(dst.width);
    pool.parallelFor(
        dst.height,
        [&](int y0, int y1) {
            float* d = dst.pixels.data() + y0 * rowPixels * 4;
            const size_t n = (y1 - y0) * rowPixels;
            for (size_t i = 0; i < n; ++i) {
                d[4 * i + 0] = c.r;
                d[4 * i + 1] = c.g;
                d[4 * i + 2] = c.b;
                d[4 * i + 3] = c.a;
            }
        },
        kMinRows);
}

void compositeOver(const ImageF& top, ImageF& dst, ThreadPool& pool) {
    forEachFloat(top, dst, pool, [](float* d, const float* s, size_t n) {
        for (size_t i = 0; i < n; i += 4) {
            // The share of dst that shows through. Over red 1, a top pixel with red 0.25 and alpha
            // 0.25 gives 0.25 + 1 * 0.75 = 1. No division is needed because both sides are
            // premultiplied.
            const float k = 1.0f - s[i + 3];
            d[i + 0] = s[i + 0] + d[i + 0] * k;
            d[i + 1] = s[i + 1] + d[i + 1] * k;
            d[i + 2] = s[i + 2] + d[i + 2] * k;
            d[i + 3] = s[i + 3] + d[i + 3] * k;
        }
    });
}

void dissolve(const ImageF& a, const ImageF& b, float t, ImageF& dst, ThreadPool& pool) {
    dst.resize(a.width, a.height);
    const size_t rowFloats = static_cast<size_t>(a.width) * 4;
    // t is not clamped: 0 gives a and 1 gives b, while values outside that range extrapolate.
    const float u = 1.0f - t;
    pool.parallelFor(
        a.height,
        [&](int y0, int y1) {
            const float* pa = a.pixels.data() + y0 * rowFloats;
            const float* pb = b.pixels.data() + y0 * rowFloats;
            float* d = dst.pixels.data() + y0 * rowFloats;
            const size_t n = (y1 - y0) * rowFloats;
            for (size_t i = 0; i < n; ++i)
                d[i] = pa[i] * u + pb[i] * t;
        },
        kMinRows);
}

void scaleChannels(const ImageF& src, float rgb, float alpha, ImageF& dst, ThreadPool& pool) {
    // When working in place the buffer already has the right size.
    if (&dst != &src) dst.resize(src.width, src.height);
    // Premultiplied colour must follow both factors. With rgb and alpha both 0.5, a pixel of red
    // 0.8 and alpha 0.8 becomes 0.2 and 0.4, so its straight red falls from 1 to 0.5.
    const float kc = rgb * alpha;
    forEachFloat(src, dst, pool, [kc, alpha](float* d, const float* s, size_t n) {
        for (size_t i = 0; i < n; i += 4) {
            d[i + 0] = s[i + 0] * kc;
            d[i + 1] = s[i + 1] * kc;
            d[i + 2] = s[i + 2] * kc;
            d[i + 3] = s[i + 3] * alpha;
        }
    });
}

void applyColorMatrix(const ImageF& src, const ColorMatrix& m, ImageF& dst, ThreadPool& pool) {
    if (&dst != &src) dst.resize(src.width, src.height);
    forEachFloat(src, dst, pool, [&m](float* d, const float* s, size_t n) {
        for (size_t i = 0; i < n; i += 4) {
            const float a = s[i + 3];
            // A fully transparent pixel has no straight colour to recover, so it enters the matrix
            // as zeros. The bias can still make it visible.
            const float inv = a > 0.0f ? 1.0f / a : 0.0f;
            // Copied out before anything is written, since d and s may be the same pixel.
            const float in[4] = {s[i + 0] * inv, s[i + 1] * inv, s[i + 2] * inv, a};
            auto dot = [&](const float* v, float bias) {
                return v[0] * in[0] + v[1] * in[1] + v[2] * in[2] + v[3] * in[3] + bias;
            };
            // Output alpha comes first because the colours are multiplied by it. The colours
            // themselves are not clamped and may leave [0, oa].
            const float oa = std::clamp(dot(m.a, m.bias[3]), 0.0f, 1.0f);
            d[i + 0] = dot(m.r, m.bias[0]) * oa;
            d[i + 1] = dot(m.g, m.bias[1]) * oa;
            d[i + 2] = dot(m.b, m.bias[2]) * oa;
            d[i + 3] = oa;
        }
    });
}

void flattenOverBlack(ImageF& img, ThreadPool& pool) {
    forEachFloat(img, img, pool, [](float* d, const float*, size_t n) {
        for (size_t i = 3; i < n; i += 4)
            d[i] = 1.0f;
    });
}

void crop(const ImageF& src, int x, int y, int width, int height, ImageF& dst, ThreadPool& pool) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // src is still read after this resize, so dst must be a different image.
    dst.resize(width, height);
    // Engine y (from the bottom) of the crop's top edge is y + height; its top row in src:
    const int srcTop = src.height - (y + height);
    pool.parallelFor(
        height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                float* d = dst.row(r);
                // Clears the whole row first, so whatever the copy below does not cover stays
                // transparent.
                std::fill(d, d + 4 * static_cast<size_t>(width), 0.0f);
                const int sr = srcTop + r;
                if (sr < 0 || sr >= src.height) continue;
                const int c0 = std::max(x, 0);
                const int c1 = std::min(x + width, src.width);
                // With x = -5, c0 is 0 and the copy lands five pixels into the row. A crop lying
                // wholly beside src leaves c1 <= c0 and copies nothing.
                if (c1 > c0) std::copy(src.row(sr) + 4 * c0, src.row(sr) + 4 * c1, d + 4 * (c0 - x));
            }
        },
        kMinRows);
}

void radialGradient(ImageF& dst, PointD centre, double radius0, double radius1, PixelF c0, PixelF c1,
                    ThreadPool& pool) {
    const double span = radius1 - radius0;
    pool.parallelFor(
        dst.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                float* d = dst.row(r);
                const double dy = (dst.height - r - 0.5) - centre.y;
                for (int x = 0; x < dst.width; ++x) {
                    const double dx = x + 0.5 - centre.x;
                    const double dist = std::sqrt(dx * dx + dy * dy);
                    float t;
                    // Without a positive span the ramp becomes a hard step at radius0, which
                    // avoids dividing by zero when the radii are equal.
                    if (span > 0)
                        t = static_cast<float>(std::clamp((dist - radius0) / span, 0.0, 1.0));
                    else
                        t = dist < radius0 ? 0.0f : 1.0f;
                    const float a = c0.a + (c1.a - c0.a) * t;
                    d[4 * x + 0] = (c0.r + (c1.r - c0.r) * t) * a;
                    d[4 * x + 1] = (c0.g + (c1.g - c0.g) * t) * a;
                    d[4 * x + 2] = (c0.b + (c1.b - c0.b) * t) * a;
                    d[4 * x + 3] = a;
                }
            }
        },
        kMinRows);
}

void blurredInterval(double lo, double hi, double sigma, int n, std::vector<float>& out) {
    out.resize(n);
    for (int i = 0; i < n; ++i) {
        const double c = i + 0.5;
        double v;
        if (sigma > 0) {
            const double k = 1.0 / (sigma * std::sqrt(2.0));
            // The difference of two normal distribution functions, written with erf. With sigma 1,
            // lo = 10 and hi far away, the pixel centred at 10.5 gets about 0.69.
            v = 0.5 * (std::erf((hi - c) * k) - std::erf((lo - c) * k));
        } else {
            // Length of the overlap between the interval and the pixel: lo = 2.25 and hi = 10 give
            // pixel 2 a coverage of 0.75. Pixels outside come out negative and clamp to 0.
            v = std::clamp(std::min(hi, c + 0.5) - std::max(lo, c - 0.5), 0.0, 1.0);
        }
        out[i] = static_cast<float>(v);
    }
}

namespace {

// The profile of the last interval asked for on this thread, in slot 0 or 1:
// a frame drawn in bands asks each band for the same two profiles.
const std::vector<float>& cachedInterval(int slot, double lo, double hi, double sigma, int n) {
    struct Entry {
        double lo = 0, hi = 0, sigma = 0;
        // Matches no real size, so the first request always computes.
        int n = -1;
        std::vector<float> profile;
    };
    // One pair per thread needs no lock. The returned reference holds until the same thread asks
    // for the same slot with other values, so two profiles used together need different slots.
    thread_local Entry entries[2];
    Entry& e = entries[slot];
    if (e.n != n || e.lo != lo || e.hi != hi || e.sigma != sigma) {
        blurredInterval(lo, hi, sigma, n, e.profile);
        e.lo = lo;
        e.hi = hi;
        e.sigma = sigma;
        e.n = n;
    }
    return e.profile;
}

} // namespace

void drawBlurredRectangle(ImageF& dst, const RectD& rect, PixelF colour, double sigma, ThreadPool& pool) {
    drawBlurredRectangle(FrameRows::whole(dst), rect, colour, sigma, pool);
}

void drawBlurredRectangle(FrameRows dst, const RectD& rect, PixelF colour, double sigma, ThreadPool& pool) {
    ImageF& rows = dst.rows;
    const int height = dst.frameHeight;
    if (rect.isEmpty() || rows.empty()) return;
    // Both profiles are fetched here, on the calling thread, and the bands read them through these
    // references instead of each thread's own cache.
    const std::vector<float>& fx = cachedInterval(0, rect.x, rect.maxX(), sigma, rows.width);
    const std::vector<float>& fy =
        cachedInterval(1, rect.y, rect.maxY(), sigma, height); // indexed from the bottom
    // Beyond 6 sigma the profile is below 1e-9: skip those columns and rows.
    const double reach = sigma > 0 ? 6 * sigma : 1;
    // For x = 100 and sigma 4 the reach is 24, so drawing starts at column 76. A rectangle far off
    // the frame clamps to an empty range.
    const int x0 = std::clamp(static_cast<int>(std::floor(rect.x - reach)), 0, rows.width);
    const int x1 = std::clamp(static_cast<int>(std::ceil(rect.maxX() + reach)), 0, rows.width);
    const int yb0 = std::clamp(static_cast<int>(std::floor(rect.y - reach)), 0, height);
    const int yb1 = std::clamp(static_cast<int>(std::ceil(rect.maxY() + reach)), 0, height);
    // Frame rows the rectangle reaches, cut to the rows held.
    const int rBegin = std::max(height - yb1, dst.firstRow);
    // Distances from the bottom turn into rows from the top, with the ends swapped: height 1080
    // and a span of 100 to 300 give rows 780 up to, not including, 980.
    const int rEnd = std::min(height - yb0, dst.firstRow + rows.height);
    if (rBegin >= rEnd) return;
    pool.parallelFor(
        rEnd - rBegin,
        [&](int i0, int i1) {
            for (int i = i0; i < i1; ++i) {
                const int r = rBegin + i;
                // Row r is entry height - 1 - r of the profile, which starts at the bottom: row
                // 979 of 1080 reads fy[100].
                const float wy = fy[height - 1 - r];
                float* d = rows.row(r - dst.firstRow);
                for (int x = x0; x < x1; ++x) {
                    // A Gaussian blur of a rectangle separates into its two axes, so the product
                    // of the profiles is the exact 2-D coverage. Scaling the premultiplied colour
                    // by it and compositing source-over gives the lines below.
                    const float w = fx[x] * wy;
                    const float k = 1.0f - colour.a * w;
                    d[4 * x + 0] = colour.r * w + d[4 * x + 0] * k;
                    d[4 * x + 1] = colour.g * w + d[4 * x + 1] * k;
                    d[4 * x + 2] = colour.b * w + d[4 * x + 2] * k;
                    d[4 * x + 3] = colour.a * w + d[4 * x + 3] * k;
                }
            }
        },
        kMinRows);
}

} // namespace slideengine
