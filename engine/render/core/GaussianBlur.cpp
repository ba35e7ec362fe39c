// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/GaussianBlur.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>

#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

namespace slideengine {
namespace {

// sigma / f of the reduced blur never falls below this: a box reduction by f
// and a bilinear expansion then stay well within the blur's own smoothness.
constexpr double kMinReducedSigma = 2.5;
constexpr int kMaxReduction = 16;

// Half a normalised Gaussian kernel: k[0] is the centre tap.
void makeKernel(double sigma, std::vector<float>& k) {
    const int radius = std::max(1, static_cast<int>(std::ceil(3.0 * sigma)));
    k.resize(radius + 1);
    double sum = 0;
    std::vector<double> w(radius + 1);
    for (int i = 0; i <= radius; ++i) {
        w[i] = std::exp(-0.5 * (i * i) / (sigma * sigma));
        sum += i == 0 ? w[i] : 2 * w[i];
    }
    for (int i = 0; i <= radius; ++i)
        k[i] = static_cast<float>(w[i] / sum);
}

// Horizontal pass of rows [r0, r1) from src into dst (same width; row r at
// dst row r - dstFirst). With mixWith, the row blurred is (1 - t) src + t
// mixWith, mixed on the way in.
void blurRows(const ImageF& src, const ImageF* mixWith, float t, ImageF& dst, const std::vector<float>& k,
              bool clamp, int r0, int r1, int dstFirst = 0) {
    const int w = src.width;
    const int radius = static_cast<int>(k.size()) - 1;
    std::vector<float> padded(4 * static_cast<size_t>(w + 2 * radius));
    for (int r = r0; r < r1; ++r) {
        const float* s = src.row(r);
        float* p = padded.data();
        if (mixWith) {
            const float* m = mixWith->row(r);
            float* mixed = p + 4 * radius;
            const float u = 1.0f - t;
            for (size_t i = 0; i < 4 * static_cast<size_t>(w); ++i)
                mixed[i] = s[i] * u + m[i] * t;
            s = mixed;
        }
        for (int i = 0; i < radius; ++i) {
            const float* e = clamp ? s : nullptr;
            for (int c = 0; c < 4; ++c)
                p[4 * i + c] = e ? e[c] : 0.0f;
        }
        if (s != p + 4 * radius) std::copy(s, s + 4 * static_cast<size_t>(w), p + 4 * radius);
        for (int i = 0; i < radius; ++i) {
            const float* e = clamp ? s + 4 * (w - 1) : nullptr;
            for (int c = 0; c < 4; ++c)
                p[4 * (radius + w + i) + c] = e ? e[c] : 0.0f;
        }
        float* d = dst.row(r - dstFirst);
        for (int x = 0; x < w; ++x) {
            const float* centre = p + 4 * (x + radius);
            __m128 acc = _mm_mul_ps(_mm_loadu_ps(centre), _mm_set1_ps(k[0]));
            for (int j = 1; j <= radius; ++j) {
                const __m128 pair = _mm_add_ps(_mm_loadu_ps(centre - 4 * j), _mm_loadu_ps(centre + 4 * j));
                acc = _mm_add_ps(acc, _mm_mul_ps(pair, _mm_set1_ps(k[j])));
            }
            _mm_storeu_ps(d + 4 * x, acc);
        }
    }
}

// Vertical pass of rows [r0, r1) from src into dst (same width). Each stretch of
// 16 floats is summed over all taps in registers, so the output row is written
// once instead of once per tap; the order of the additions is kept. src may
// hold only some rows of the h-row image (row r at src row r - srcFirst), those
// the taps reach; row r goes to dst row r - dstFirst.
void blurColumns(const ImageF& src, ImageF& dst, const std::vector<float>& k, bool clamp, int r0, int r1,
                 int h, int srcFirst = 0, int dstFirst = 0) {
    const size_t n = static_cast<size_t>(src.width) * 4;
    const int radius = static_cast<int>(k.size()) - 1;
    std::vector<const float*> ups(radius + 1), downs(radius + 1);
    for (int r = r0; r < r1; ++r) {
        float* d = dst.row(r - dstFirst);
        const float* c = src.row(r - srcFirst);
        for (int j = 1; j <= radius; ++j) {
            const int up = r - j, down = r + j;
            if (clamp) {
                ups[j] = src.row(std::max(up, 0) - srcFirst);
                downs[j] = src.row(std::min(down, h - 1) - srcFirst);
            } else {
                ups[j] = up >= 0 ? src.row(up - srcFirst) : nullptr;
                downs[j] = down < h ? src.row(down - srcFirst) : nullptr;
            }
        }
        auto tap = [&](__m128 acc, int j, size_t i) {
            const float* a = ups[j];
            const float* b = downs[j];
            if (a && b)
                return _mm_add_ps(
                    acc, _mm_mul_ps(_mm_add_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)), _mm_set1_ps(k[j])));
            if (a || b) return _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps((a ? a : b) + i), _mm_set1_ps(k[j])));
            return acc;
        };
        const __m128 k0 = _mm_set1_ps(k[0]);
        size_t i = 0;
        for (; i + 16 <= n; i += 16) {
            __m128 s0 = _mm_mul_ps(_mm_loadu_ps(c + i), k0);
            __m128 s1 = _mm_mul_ps(_mm_loadu_ps(c + i + 4), k0);
            __m128 s2 = _mm_mul_ps(_mm_loadu_ps(c + i + 8), k0);
            __m128 s3 = _mm_mul_ps(_mm_loadu_ps(c + i + 12), k0);
            for (int j = 1; j <= radius; ++j) {
                s0 = tap(s0, j, i);
                s1 = tap(s1, j, i + 4);
                s2 = tap(s2, j, i + 8);
                s3 = tap(s3, j, i + 12);
            }
            _mm_storeu_ps(d + i, s0);
            _mm_storeu_ps(d + i + 4, s1);
            _mm_storeu_ps(d + i + 8, s2);
            _mm_storeu_ps(d + i + 12, s3);
        }
        for (; i < n; i += 4) {
            __m128 s0 = _mm_mul_ps(_mm_loadu_ps(c + i), k0);
            for (int j = 1; j <= radius; ++j)
                s0 = tap(s0, j, i);
            _mm_storeu_ps(d + i, s0);
        }
    }
}

void directBlur(const ImageF& src, const ImageF* mixWith, float t, ImageF& dst, double sigma, bool clamp,
                ThreadPool& pool, BlurScratch& s) {
    makeKernel(sigma, s.kernel);
    s.pass.resize(src.width, src.height);
    dst.resize(src.width, src.height);
    pool.parallelFor(
        src.height, [&](int r0, int r1) { blurRows(src, mixWith, t, s.pass, s.kernel, clamp, r0, r1); }, 4);
    pool.parallelFor(
        src.height, [&](int r0, int r1) { blurColumns(s.pass, dst, s.kernel, clamp, r0, r1, src.height); },
        4);
}

int reductionFor(double sigma) {
    int f = 1;
    while (f < kMaxReduction && sigma / (2 * f) >= kMinReducedSigma)
        f *= 2;
    return f;
}

// reduced = box average of f x f blocks of (1 - t) a + t b (b may be null),
// with margin blocks on every side. Source coordinates are clamped in clamp
// mode (so partial and margin blocks average the extended edge, as the full
// image would see it) and count as transparent otherwise.
void reduce(const ImageF& a, const ImageF* b, float t, int f, int margin, bool clamp, ImageF& reduced,
            ThreadPool& pool) {
    const int w = a.width, h = a.height;
    const int rw = (w + f - 1) / f + 2 * margin, rh = (h + f - 1) / f + 2 * margin;
    reduced.resize(rw, rh);
    const float norm = 1.0f / float(f * f);
    const __m128 wa = _mm_set1_ps(b ? 1.0f - t : 1.0f), wb = _mm_set1_ps(t);
    pool.parallelFor(
        rh,
        [&](int j0, int j1) {
            std::vector<float> acc(4 * static_cast<size_t>(rw));
            for (int j = j0; j < j1; ++j) {
                std::fill(acc.begin(), acc.end(), 0.0f);
                for (int k = 0; k < f; ++k) {
                    int y = (j - margin) * f + k;
                    if (y < 0 || y >= h) {
                        if (!clamp) continue;
                        y = std::clamp(y, 0, h - 1);
                    }
                    const float* pa = a.row(y);
                    const float* pb = b ? b->row(y) : nullptr;
                    auto texel = [&](int x) {
                        __m128 v = _mm_mul_ps(_mm_loadu_ps(pa + 4 * x), wa);
                        if (pb) v = _mm_add_ps(v, _mm_mul_ps(_mm_loadu_ps(pb + 4 * x), wb));
                        return v;
                    };
                    for (int i = 0; i < rw; ++i) {
                        const int x0 = (i - margin) * f;
                        __m128 sum = _mm_setzero_ps();
                        if (x0 >= 0 && x0 + f <= w) {
                            for (int x = x0; x < x0 + f; ++x)
                                sum = _mm_add_ps(sum, texel(x));
                        } else {
                            for (int x = x0; x < x0 + f; ++x) {
                                if (x >= 0 && x < w)
                                    sum = _mm_add_ps(sum, texel(x));
                                else if (clamp)
                                    sum = _mm_add_ps(sum, texel(std::clamp(x, 0, w - 1)));
                            }
                        }
                        _mm_storeu_ps(acc.data() + 4 * i, _mm_add_ps(_mm_loadu_ps(acc.data() + 4 * i), sum));
                    }
                }
                float* d = reduced.row(j);
                for (size_t i = 0; i < acc.size(); ++i)
                    d[i] = acc[i] * norm;
            }
        },
        2);
}

// Where each of w columns samples small in the bilinear expansion by f.
void expansionColumns(const ImageF& small, int f, int margin, int w, std::vector<int>& x0,
                      std::vector<float>& fx) {
    x0.resize(w);
    fx.resize(w);
    const double offset = (f - 1) / 2.0;
    for (int x = 0; x < w; ++x) {
        const double s = std::clamp((x - offset) / f + margin, 0.0, double(small.width - 1));
        x0[x] = std::min(static_cast<int>(s), std::max(small.width - 2, 0));
        fx[x] = static_cast<float>(s - x0[x]);
    }
}

// Rows [r0, r1) of the expansion, row r at dst row r - dstFirst.
void expandRows(const ImageF& small, int f, int margin, const std::vector<int>& x0,
                const std::vector<float>& fx, ImageF& dst, int r0, int r1, int dstFirst) {
    const int w = static_cast<int>(x0.size());
    const double offset = (f - 1) / 2.0;
    const int x1Limit = small.width - 1;
    for (int r = r0; r < r1; ++r) {
        const double s = std::clamp((r - offset) / f + margin, 0.0, double(small.height - 1));
        const int y0 = std::min(static_cast<int>(s), std::max(small.height - 2, 0));
        const int y1 = std::min(y0 + 1, small.height - 1);
        const __m128 fy = _mm_set1_ps(static_cast<float>(s - y0));
        const float* a = small.row(y0);
        const float* b = small.row(y1);
        float* d = dst.row(r - dstFirst);
        for (int x = 0; x < w; ++x) {
            const int i0 = x0[x], i1 = std::min(i0 + 1, x1Limit);
            const __m128 ta = _mm_loadu_ps(a + 4 * i0), tb = _mm_loadu_ps(a + 4 * i1);
            const __m128 ba = _mm_loadu_ps(b + 4 * i0), bb = _mm_loadu_ps(b + 4 * i1);
            const __m128 vfx = _mm_set1_ps(fx[x]);
            const __m128 top = _mm_add_ps(ta, _mm_mul_ps(_mm_sub_ps(tb, ta), vfx));
            const __m128 bot = _mm_add_ps(ba, _mm_mul_ps(_mm_sub_ps(bb, ba), vfx));
            _mm_storeu_ps(d + 4 * x, _mm_add_ps(top, _mm_mul_ps(_mm_sub_ps(bot, top), fy)));
        }
    }
}

// dst (w x h) = bilinear expansion of small by f, sample centres aligned with
// the blocks small was reduced from (margin blocks on each side).
void expand(const ImageF& small, int f, int margin, int w, int h, ImageF& dst, ThreadPool& pool) {
    dst.resize(w, h);
    std::vector<int> x0;
    std::vector<float> fx;
    expansionColumns(small, f, margin, w, x0, fx);
    pool.parallelFor(
        h, [&](int r0, int r1) { expandRows(small, f, margin, x0, fx, dst, r0, r1, 0); }, 4);
}

// The reduction and the remaining sigma of the reduced blur for sigma at reduction f.
double reducedSigmaFor(double sigma, int f) {
    // Box reduction and bilinear expansion blur too; the reduced blur takes the rest.
    const double added = (double(f) * f - 1) / 12.0 + double(f) * f / 6.0;
    return std::sqrt(std::max(sigma * sigma - added, 0.25)) / f;
}

void blurImpl(const ImageF& a, const ImageF* b, float t, ImageF& dst, double sigma, EdgeMode edge,
              ThreadPool& pool, BlurScratch& s) {
    const bool clamp = edge == EdgeMode::clamp;
    if (a.empty()) {
        dst.resize(a.width, a.height);
        return;
    }
    const int f = reductionFor(sigma);
    if (f == 1) {
        if (sigma > 0) {
            directBlur(a, b, t, dst, sigma, clamp, pool, s);
            return;
        }
        const ImageF* input = &a;
        if (b) {
            s.reduced.resize(a.width, a.height);
            const size_t n = a.pixels.size();
            const float u = 1.0f - t;
            pool.parallelFor(a.height, [&](int r0, int r1) {
                const size_t i0 = static_cast<size_t>(r0) * a.width * 4,
                             i1 = static_cast<size_t>(r1) * a.width * 4;
                for (size_t i = i0; i < i1 && i < n; ++i)
                    s.reduced.pixels[i] = a.pixels[i] * u + b->pixels[i] * t;
            });
            input = &s.reduced;
        }
        dst = *input;
        return;
    }
    const double reducedSigma = reducedSigmaFor(sigma, f);
    const int margin = clamp ? static_cast<int>(std::ceil(3.0 * reducedSigma)) + 1 : 0;
    reduce(a, b, t, f, margin, clamp, s.reduced, pool);
    directBlur(s.reduced, nullptr, 0.0f, s.blurred, reducedSigma, clamp, pool, s);
    expand(s.blurred, f, margin, a.width, a.height, dst, pool);
}

} // namespace

void gaussianBlur(const ImageF& src, ImageF& dst, double sigma, EdgeMode edge, ThreadPool& pool,
                  BlurScratch& scratch) {
    blurImpl(src, nullptr, 0.0f, dst, sigma, edge, pool, scratch);
}

void gaussianBlur(const ImageF& src, ImageF& dst, double sigma, EdgeMode edge, ThreadPool& pool) {
    BlurScratch scratch;
    gaussianBlur(src, dst, sigma, edge, pool, scratch);
}

void gaussianBlurDissolve(const ImageF& a, const ImageF& b, float t, ImageF& dst, double sigma, EdgeMode edge,
                          ThreadPool& pool, BlurScratch& scratch) {
    blurImpl(a, &b, t, dst, sigma, edge, pool, scratch);
}

void BlurDissolveRows::prepare(const ImageF& a, const ImageF& b, float t, double sigma, EdgeMode edge,
                               ThreadPool& pool) {
    m_a = &a;
    m_b = &b;
    m_t = t;
    m_sigma = sigma;
    m_clamp = edge == EdgeMode::clamp;
    m_f = reductionFor(sigma);
    if (m_f == 1) {
        if (sigma > 0) makeKernel(sigma, m_kernel);
        return;
    }
    const double reducedSigma = reducedSigmaFor(sigma, m_f);
    m_margin = m_clamp ? static_cast<int>(std::ceil(3.0 * reducedSigma)) + 1 : 0;
    reduce(a, &b, t, m_f, m_margin, m_clamp, m_scratch.reduced, pool);
    directBlur(m_scratch.reduced, nullptr, 0.0f, m_scratch.blurred, reducedSigma, m_clamp, pool, m_scratch);
    expansionColumns(m_scratch.blurred, m_f, m_margin, a.width, m_x0, m_fx);
}

void BlurDissolveRows::rows(int first, int count, ImageF& dst, int dstRow, ImageF& scratch) const {
    const ImageF& a = *m_a;
    const ImageF& b = *m_b;
    if (a.empty() || count <= 0) return;
    const int shift = first - dstRow;
    if (m_f > 1) {
        expandRows(m_scratch.blurred, m_f, m_margin, m_x0, m_fx, dst, first, first + count, shift);
        return;
    }
    if (!(m_sigma > 0)) {
        const float u = 1.0f - m_t;
        const std::size_t n = 4 * static_cast<std::size_t>(a.width);
        for (int r = first; r < first + count; ++r) {
            const float* pa = a.row(r);
            const float* pb = b.row(r);
            float* d = dst.row(r - shift);
            for (std::size_t i = 0; i < n; ++i)
                d[i] = pa[i] * u + pb[i] * m_t;
        }
        return;
    }
    // The horizontal pass of the rows the vertical taps reach, then the vertical pass.
    const int radius = static_cast<int>(m_kernel.size()) - 1;
    const int lo = std::max(0, first - radius);
    const int hi = std::min(a.height, first + count + radius);
    scratch.resize(a.width, hi - lo);
    blurRows(a, &b, m_t, scratch, m_kernel, m_clamp, lo, hi, lo);
    blurColumns(scratch, dst, m_kernel, m_clamp, first, first + count, a.height, lo, shift);
}

} // namespace slideengine
