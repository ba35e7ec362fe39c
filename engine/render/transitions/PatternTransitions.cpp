// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds drawn from a pattern around the frame centre: mod and flash.
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionKernels.h"

namespace slideengine::transitions {
namespace {

constexpr float kPi = 3.14159265358979f;

// atan2 to about 1e-5 radians from a minimax polynomial: the flash needs an
// angle per pixel and the library call costs more than the rest of its work.
float fastAtan2(float y, float x) {
    const float ax = std::fabs(x), ay = std::fabs(y);
    const float big = std::max(ax, ay);
    if (big == 0.0f) return 0.0f;
    const float t = std::min(ax, ay) / big;
    const float s = t * t;
    float r =
        ((((-0.0117212f * s + 0.05265332f) * s - 0.11643287f) * s + 0.19354346f) * s - 0.33262347f) * s +
        0.99997726f;
    r *= t;
    if (ay > ax) r = 0.5f * kPi - r;
    if (x < 0) r = kPi - r;
    return y < 0 ? -r : r;
}

} // namespace

void mod(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
         ThreadPool& pool) {
    const float radius = static_cast<float>(150 * f.unit);
    const float compression = 300.0f;
    const float cosA = static_cast<float>(std::cos(angle)), sinA = static_cast<float>(std::sin(angle));
    const float cx = 0.5f * f.width, cy = 0.5f * f.height;
    // Holes sit on a grid of cells two radii wide, alternate rows shifted by half
    // a cell; each opens from its centre, the cells near the frame centre first.
    // compression sets how far behind the outer cells start (300: half the
    // transition for the farthest); every hole is fully open at the end.
    const float cell = 2 * radius;
    const float farthest = std::sqrt(cx * cx + cy * cy) + cell;
    const float lag = 0.5f * std::min(compression / 300.0f, 1.9f);
    const float fullRadius = cell * 0.70710678f + 0.5f;
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float dy = f.height - r - 0.5f - cy;
                float* d = out.row(r);
                for (int x = 0; x < f.width; ++x) {
                    const float dx = x + 0.5f - cx;
                    const float qx = dx * cosA + dy * sinA;
                    const float qy = -dx * sinA + dy * cosA;
                    const float row = std::floor(qy / cell + 0.5f);
                    const float shift = (static_cast<int>(row) & 1) ? 0.5f * cell : 0.0f;
                    const float col = std::floor((qx + shift) / cell + 0.5f);
                    const float hx = col * cell - shift, hy = row * cell;
                    const float lx = qx - hx, ly = qy - hy;
                    const float own = std::sqrt(hx * hx + hy * hy) / farthest;
                    const float delay = lag * own;
                    // Quick to open, slow to close the last gaps.
                    const float t = std::clamp((e - delay) / (1.0f - delay), 0.0f, 1.0f);
                    const float open = t * (1.5f - 0.5f * t);
                    const float hole = open * fullRadius;
                    // A hole smaller than a pixel fades in rather than popping up.
                    const float cover = std::clamp(hole - std::sqrt(lx * lx + ly * ly) + 0.5f, 0.0f, 1.0f) *
                                        std::min(hole, 1.0f);
                    __m128 v;
                    if (cover <= 0.0f)
                        v = load(a, x, r);
                    else if (cover >= 1.0f)
                        v = load(b, x, r);
                    else
                        v = mix(load(a, x, r), load(b, x, r), cover);
                    storeOpaque(d + 4 * x, v);
                }
            }
        },
        8);
}

void flash(const Frame& f, const ImageF& a, const ImageF& b, float e, ImageF& out, ThreadPool& pool) {
    const __m128 colour = _mm_setr_ps(1.0f, 0.97f, 0.9f, 1.0f);
    const float maxStriationRadius = 2.58f;
    const float striationStrength = 0.5f;
    const float striationContrast = 1.375f;
    const float fadeThreshold = 0.85f;

    // The flash builds up to its peak at the threshold, where it floods the whole
    // frame, then dies away over B; A turns into B under the peak.
    const float envelope = e < fadeThreshold ? smooth01(e / fadeThreshold)
                                             : 1.0f - smooth01((e - fadeThreshold) / (1.0f - fadeThreshold));
    const float toB = smooth01((e - (fadeThreshold - 0.1f)) / 0.2f);
    const float reach = std::max(maxStriationRadius * smooth01(e / fadeThreshold), 1e-3f);
    // Striations: an irregular ray pattern as a function of angle, tabulated once
    // per frame with its contrast applied.
    static constexpr int kRays = 2048;
    std::array<float, kRays + 1> rays{};
    for (int i = 0; i <= kRays; ++i) {
        const float phi = 2 * kPi * i / kRays;
        float v = 0.5f * std::cos(23 * phi + 0.4f) + 0.3f * std::cos(37 * phi + 2.1f) +
                  0.2f * std::cos(61 * phi + 4.7f);
        v = 0.5f + 0.5f * v; // 0 ... 1
        rays[i] = striationStrength * std::pow(v, striationContrast * 2.0f);
    }
    const float cx = 0.5f * f.width, cy = 0.5f * f.height;
    const float halfDiagonal = std::sqrt(cx * cx + cy * cy);
    // Squared, so that only the peak floods the frame white.
    const float gain = 1.6f * envelope * envelope;
    // The glow and the rays' fall-off depend on the distance alone: tabulated
    // over the distance from the centre to a corner, read with interpolation.
    static constexpr int kSteps = 4096;
    std::vector<float> glowTable(kSteps + 2), rayTable(kSteps + 2);
    for (int i = 0; i <= kSteps + 1; ++i) {
        const float rho = std::min(i, kSteps) / float(kSteps) / reach;
        glowTable[i] = gain * std::exp(-2.0f * rho * rho);
        rayTable[i] = gain * std::exp(-rho);
    }
    const float toStep = kSteps / halfDiagonal;
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float dy = f.height - r - 0.5f - cy;
                float* d = out.row(r);
                for (int x = 0; x < f.width; ++x) {
                    const float dx = x + 0.5f - cx;
                    const float at = std::min(std::sqrt(dx * dx + dy * dy) * toStep, float(kSteps));
                    const int i = static_cast<int>(at);
                    const float t = at - float(i);
                    float phi = fastAtan2(dy, dx);
                    if (phi < 0) phi += 2 * kPi;
                    const float ray = rays[static_cast<int>(phi * (kRays / (2 * kPi)))];
                    const float glow = glowTable[i] + t * (glowTable[i + 1] - glowTable[i]);
                    const float fall = rayTable[i] + t * (rayTable[i + 1] - rayTable[i]);
                    const float light = glow + ray * fall;
                    const __m128 base = toB <= 0.0f   ? load(a, x, r)
                                        : toB >= 1.0f ? load(b, x, r)
                                                      : mix(load(a, x, r), load(b, x, r), toB);
                    storeOpaque(d + 4 * x,
                                _mm_add_ps(scale(base, 1.0f - std::min(light, 1.0f)), scale(colour, light)));
                }
            }
        },
        8);
}

} // namespace slideengine::transitions
