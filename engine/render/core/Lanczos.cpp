// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/Lanczos.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/ThreadPool.h"

namespace slideengine {
namespace {

// Enlarges or reduces an image with a windowed-sinc kernel, one axis at a time. makeAxis works out
// in advance which source indices feed each output position and with what weight. resample then
// filters, band by band, the source rows it needs horizontally into a float buffer and combines
// those rows vertically. It knows nothing of pixel formats: the two lanczosScale overloads pass in
// callbacks that read a source row and store a finished one. Bands share the axis tables read-only
// and keep their own scratch buffers, so the store callback must touch nothing but the output row
// it is given.
constexpr double kPi = 3.14159265358979323846;

double lanczos3(double x) {
    x = std::fabs(x);
    // At zero the formula below would be 0/0; its limit there is 1.
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = kPi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Weights of every output position along one axis: taps consecutive source
// indices from first[o], clamped to the source.
struct Axis {
    int taps = 0;
    std::vector<int> first;
    // One flat array: tap t of output position o is at o * taps + t. The weights of one position
    // add up to 1.
    std::vector<float> weights; // taps per output position
};

Axis makeAxis(int srcSize, int dstSize, double scale) {
    Axis axis;
    const double stretch = std::min(scale, 1.0); // widen the kernel when reducing
    const double support = 3.0 / stretch;
    // Room for every integer within support on either side of the centre, plus one. Enlarging
    // gives support 3 and 7 taps; scale 0.5 gives support 6 and 13 taps. A tap past the kernel's
    // end just gets weight 0.
    axis.taps = static_cast<int>(std::ceil(2 * support)) + 1;
    axis.first.resize(dstSize);
    axis.weights.resize(static_cast<size_t>(dstSize) * axis.taps);
    std::vector<double> w(axis.taps);
    for (int o = 0; o < dstSize; ++o) {
        // Maps the output pixel's centre to a source index, where index i stands for position i +
        // 0.5. It divides by scale rather than by the ratio of the sizes, so rounding the output
        // size up does not stretch the picture.
        const double centre = (o + 0.5) / scale - 0.5;
        // The first index strictly inside the kernel. With scale 0.5 and o = 0 the centre is 0.5
        // and support 6, so floor(-5.5) + 1 = -5. Negative indices are kept here and clamped when
        // pixels are read.
        const int first = static_cast<int>(std::floor(centre - support)) + 1;
        double sum = 0;
        for (int t = 0; t < axis.taps; ++t) {
            w[t] = lanczos3((first + t - centre) * stretch);
            sum += w[t];
        }
        axis.first[o] = first;
        // Dividing by the sum keeps flat areas flat: the sampled kernel does not add up to the
        // same total at each phase.
        for (int t = 0; t < axis.taps; ++t)
            axis.weights[static_cast<size_t>(o) * axis.taps + t] = static_cast<float>(w[t] / sum);
    }
    (void)srcSize;
    return axis;
}

inline int clampIndex(int i, int n) {
    return std::clamp(i, 0, n - 1);
}

// loadRow(y, out) fills out with source row y as linear premultiplied floats;
// storeRow(y, in) takes one finished output row.
template <class LoadRow, class StoreRow>
void resample(int sw, int sh, int dw, int dh, double scale, ThreadPool& pool, LoadRow loadRow,
              StoreRow storeRow) {
    const Axis ax = makeAxis(sw, dw, scale);
    const Axis ay = makeAxis(sh, dh, scale);
    pool.parallelFor(
        dh,
        [&](int o0, int o1) {
            const int yFirst = ay.first[o0];
            // first never decreases with o, so the band's first and last output rows bound the
            // source rows it needs. This range may run past the image at both ends.
            const int yLast = ay.first[o1 - 1] + ay.taps - 1;
            const int rows = yLast - yFirst + 1;
            // Horizontal pass of every source row this band needs (clamped rows repeat).
            std::vector<float> horizontal(static_cast<size_t>(rows) * dw * 4);
            std::vector<float> srcRow(static_cast<size_t>(sw) * 4);
            // clampIndex never returns -1, so the first row is always loaded.
            int loaded = -1;
            for (int i = 0; i < rows; ++i) {
                const int y = clampIndex(yFirst + i, sh);
                if (y != loaded) {
                    loadRow(y, srcRow.data());
                    loaded = y;
                }
                float* out = horizontal.data() + static_cast<size_t>(i) * dw * 4;
                for (int x = 0; x < dw; ++x) {
                    const float* w = ax.weights.data() + static_cast<size_t>(x) * ax.taps;
                    const int first = ax.first[x];
                    __m128 acc = _mm_setzero_ps();
                    // With all taps inside the source the per-tap clamp can be skipped. Both
                    // branches compute the same sum, four channels at a time.
                    if (first >= 0 && first + ax.taps <= sw) {
                        const float* p = srcRow.data() + 4 * first;
                        for (int t = 0; t < ax.taps; ++t)
                            acc = _mm_add_ps(acc, _mm_mul_ps(_mm_loadu_ps(p + 4 * t), _mm_set1_ps(w[t])));
                    } else {
                        for (int t = 0; t < ax.taps; ++t)
                            acc = _mm_add_ps(
                                acc, _mm_mul_ps(_mm_loadu_ps(srcRow.data() + 4 * clampIndex(first + t, sw)),
                                                _mm_set1_ps(w[t])));
                    }
                    _mm_storeu_ps(out + 4 * x, acc);
                }
            }
            std::vector<float> outRow(static_cast<size_t>(dw) * 4);
            const size_t n = outRow.size();
            for (int o = o0; o < o1; ++o) {
                std::fill(outRow.begin(), outRow.end(), 0.0f);
                const float* w = ay.weights.data() + static_cast<size_t>(o) * ay.taps;
                for (int t = 0; t < ay.taps; ++t) {
                    const float* h =
                        horizontal.data() + static_cast<size_t>(ay.first[o] + t - yFirst) * dw * 4;
                    const float wt = w[t];
                    for (size_t i = 0; i < n; ++i)
                        outRow[i] += h[i] * wt;
                }
                // Ringing can leave values outside the premultiplied range.
                for (int x = 0; x < dw; ++x) {
                    float* p = outRow.data() + 4 * x;
                    // Alpha is clamped first because it is the upper limit for the colours: alpha
                    // 1.04 with red 1.02 becomes 1 and 1.
                    const float a = std::clamp(p[3], 0.0f, 1.0f);
                    p[0] = std::clamp(p[0], 0.0f, a);
                    p[1] = std::clamp(p[1], 0.0f, a);
                    p[2] = std::clamp(p[2], 0.0f, a);
                    p[3] = a;
                }
                storeRow(o, outRow.data());
            }
        },
        32);
}

} // namespace

PixelSize lanczosOutputSize(int width, int height, double scale) {
    auto side = [scale](int n) {
        const double v = n * scale;
        const double nearest = std::round(v);
        // The tolerance absorbs floating-point noise: 100 * 0.07 comes out slightly above 7, and
        // ceil alone would give 8. A true fraction still rounds up, 1001 * 0.5 = 500.5 to 501.
        const double whole = std::fabs(v - nearest) < 1e-6 ? nearest : std::ceil(v);
        return std::max(1, static_cast<int>(whole));
    };
    return {side(width), side(height)};
}

void lanczosScale(const ImageF& src, double scale, ImageF& dst, ThreadPool& pool) {
    // Written as a negation so that a NaN scale also takes this exit.
    if (src.empty() || !(scale > 0)) {
        dst.resize(0, 0);
        return;
    }
    const PixelSize size = lanczosOutputSize(src.width, src.height, scale);
    dst.resize(size.width, size.height);
    resample(
        src.width, src.height, size.width, size.height, scale, pool,
        [&](int y, float* out) {
            std::copy(src.row(y), src.row(y) + 4 * static_cast<size_t>(src.width), out);
        },
        [&](int y, const float* in) { std::copy(in, in + 4 * static_cast<size_t>(size.width), dst.row(y)); });
}

void lanczosScale(const Image8& src, double scale, Image8& dst, ThreadPool& pool) {
    if (src.empty() || !(scale > 0)) {
        dst = Image8();
        return;
    }
    const PixelSize size = lanczosOutputSize(src.width, src.height, scale);
    dst = Image8(size.width, size.height);
    const float* lut = srgbDecodeTable();
    resample(
        src.width, src.height, size.width, size.height, scale, pool,
        [&](int y, float* out) {
            const std::uint8_t* s = src.row(y);
            for (int x = 0; x < src.width; ++x) {
                // Alpha is scaled straight to [0, 1], without the sRGB curve. Multiplying the
                // colours by it before filtering stops the hidden colour of transparent pixels
                // from bleeding into edges.
                const float a = s[4 * x + 3] * (1.0f / 255.0f);
                out[4 * x + 0] = lut[s[4 * x + 0]] * a;
                out[4 * x + 1] = lut[s[4 * x + 1]] * a;
                out[4 * x + 2] = lut[s[4 * x + 2]] * a;
                out[4 * x + 3] = a;
            }
        },
        [&](int y, const float* in) {
            std::uint8_t* d = dst.row(y);
            for (int x = 0; x < size.width; ++x) {
                const float a = in[4 * x + 3];
                const int a8 = static_cast<int>(a * 255.0f + 0.5f);
                // Alpha below half a code step is stored as fully transparent black, which also
                // keeps zero out of the division below.
                if (a8 == 0) {
                    d[4 * x + 0] = d[4 * x + 1] = d[4 * x + 2] = d[4 * x + 3] = 0;
                    continue;
                }
                const float inv = 1.0f / a;
                for (int c = 0; c < 3; ++c)
                    d[4 * x + c] = linearToSrgb8(in[4 * x + c] * inv);
                d[4 * x + 3] = static_cast<std::uint8_t>(a8);
            }
        });
}

} // namespace slideengine
