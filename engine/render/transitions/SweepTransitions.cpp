// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds whose boundary sweeps straight across the frame: swipe, bars swipe
// and copy machine. Angles point the way the motion goes, y up.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionKernels.h"

namespace slideengine::transitions {
namespace {

// Signed distance along the direction (cos, sin) from the frame centre, and
// half the frame's extent along it.
struct Axis {
    float cosA, sinA;
    float halfExtent;
    float cx, cy; // frame centre
    int height;

    Axis(const Frame& f, double angle)
        : cosA(static_cast<float>(std::cos(angle))), sinA(static_cast<float>(std::sin(angle))),
          halfExtent(0.5f * (f.width * std::fabs(cosA) + f.height * std::fabs(sinA))), cx(0.5f * f.width),
          cy(0.5f * f.height), height(f.height) {}

    // Engine y of the centre of top row r.
    float yOf(int r) const { return height - r - 0.5f; }
    float along(float x, float y) const { return (x - cx) * cosA + (y - cy) * sinA; }
    float across(float x, float y) const { return -(x - cx) * sinA + (y - cy) * cosA; }
};

} // namespace

void swipe(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
           ThreadPool& pool) {
    // A band of this width and colour, at this opacity, separates B (behind) from A (ahead).
    const float bandWidth = static_cast<float>(300 * f.unit);
    const __m128 bandColour = _mm_setr_ps(1.0f, 1.0f, 1.0f, 1.0f);
    const float opacity = 0.0f;
    const Axis axis(f, angle);
    // The band starts wholly before the frame and ends wholly past it.
    const float start = -axis.halfExtent - bandWidth;
    const float trailing = start + e * (2 * axis.halfExtent + bandWidth);
    const __m128 band = scale(bandColour, opacity);
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float y = axis.yOf(r);
                float* d = out.row(r);
                for (int x = 0; x < f.width; ++x) {
                    const float u = (axis.along(x + 0.5f, y) - trailing) / bandWidth;
                    __m128 v;
                    if (u >= 1.0f) {
                        v = load(a, x, r);
                    } else if (u <= 0.0f) {
                        v = load(b, x, r);
                    } else {
                        // Soft edges: A fades out over the leading half, B in over the trailing half.
                        const float wa = smooth01((u - 0.5f) * 2.0f);
                        const float wb = smooth01((0.5f - u) * 2.0f);
                        v = _mm_add_ps(_mm_add_ps(scale(load(a, x, r), wa), scale(load(b, x, r), wb)),
                                       scale(band, 1.0f - wa - wb));
                    }
                    storeOpaque(d + 4 * x, v);
                }
            }
        },
        8);
}

void barsSwipe(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
               ThreadPool& pool) {
    const float barWidth = static_cast<float>(40 * f.unit);
    const int barOffset = 12;
    const Axis axis(f, angle);
    // Bars run along the motion; each leaves after its own delay. The delays
    // cycle through barOffset steps in a scrambled order (5 is prime to 12),
    // spread over half the transition.
    const float spread = 0.5f;
    const float travel = 2 * axis.halfExtent + 2.0f;
    // Bars across the frame, one more on each side for the antialiased edges.
    const float halfAcross = 0.5f * (f.width * std::fabs(axis.sinA) + f.height * std::fabs(axis.cosA));
    const int firstBar = static_cast<int>(std::floor(-halfAcross / barWidth)) - 2;
    const int lastBar = static_cast<int>(std::ceil(halfAcross / barWidth)) + 2;
    std::vector<float> shifts(lastBar - firstBar + 1);
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        const int step = ((bar % barOffset + barOffset) % barOffset) * 5 % barOffset;
        const float delay = spread * step / float(barOffset - 1);
        shifts[bar - firstBar] = smooth01((e - delay) / (1.0f - spread)) * travel;
    }
    auto shiftOf = [&](int bar) { return shifts[std::clamp(bar, firstBar, lastBar) - firstBar]; };
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float y = axis.yOf(r);
                float* d = out.row(r);
                for (int x = 0; x < f.width; ++x) {
                    const float px = x + 0.5f;
                    const float q = axis.across(px, y) / barWidth;
                    const float fq = std::floor(q);
                    const int bar = static_cast<int>(fq);
                    const __m128 under = load(b, x, r);
                    auto barColour = [&](int k) {
                        const float shift = shiftOf(k);
                        if (shift <= 0.0f) return load(a, x, r);
                        // A's pixel that has moved here: back along the motion.
                        const float sx = px - shift * axis.cosA - 0.5f;
                        const float sy = float(r) + shift * axis.sinA;
                        const __m128 s = sample(a, sx, sy, false);
                        const __m128 alpha = _mm_shuffle_ps(s, s, _MM_SHUFFLE(3, 3, 3, 3));
                        return _mm_add_ps(s, _mm_mul_ps(under, _mm_sub_ps(_mm_set1_ps(1.0f), alpha)));
                    };
                    __m128 v = barColour(bar);
                    // Within half a pixel of a bar's side, blend with the neighbour by coverage.
                    const float fromLow = (q - fq) * barWidth, fromHigh = barWidth - fromLow;
                    if (fromLow < 0.5f)
                        v = mix(barColour(bar - 1), v, 0.5f + fromLow);
                    else if (fromHigh < 0.5f)
                        v = mix(barColour(bar + 1), v, 0.5f + fromHigh);
                    storeOpaque(d + 4 * x, v);
                }
            }
        },
        8);
}

void copyMachine(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
                 ThreadPool& pool) {
    const float barWidth = static_cast<float>(200 * f.unit);
    const __m128 colour = _mm_setr_ps(0.95f, 0.95f, 1.0f, 1.0f);
    const float opacity = 1.3f;
    const Axis axis(f, angle);
    const float half = 0.5f * barWidth;
    // The light's centre travels from half a bar before the frame to half a bar past it.
    const float centre = -axis.halfExtent - half + e * (2 * axis.halfExtent + barWidth);
    constexpr float kPi = 3.14159265f;
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float y = axis.yOf(r);
                float* d = out.row(r);
                for (int x = 0; x < f.width; ++x) {
                    const float s = axis.along(x + 0.5f, y);
                    const float u = (s - centre) / half;
                    if (u >= 1.0f) {
                        storeOpaque(d + 4 * x, load(a, x, r));
                        continue;
                    }
                    if (u <= -1.0f) {
                        storeOpaque(d + 4 * x, load(b, x, r));
                        continue;
                    }
                    // B is copied where the light has passed; the seam sits under the
                    // saturated core of the light.
                    const float toB = std::clamp(centre - s + 0.5f, 0.0f, 1.0f);
                    const __m128 base = mix(load(a, x, r), load(b, x, r), toB);
                    const float c = std::cos(0.5f * kPi * u);
                    const float light = opacity * c * c;
                    const __m128 lit =
                        _mm_add_ps(scale(base, 1.0f - std::min(light, 1.0f)), scale(colour, light));
                    storeOpaque(d + 4 * x, lit);
                }
            }
        },
        8);
}

} // namespace slideengine::transitions
