// SPDX-License-Identifier: GPL-3.0-or-later
// The kinds that bend the pictures: page curl and ripple. Both are lit by the
// renderer's shading image.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionKernels.h"

namespace slideengine::transitions {
namespace {

constexpr float kPi = 3.14159265358979f;

inline __m128 over(__m128 top, __m128 under) {
    const __m128 alpha = _mm_shuffle_ps(top, top, _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_add_ps(top, _mm_mul_ps(under, _mm_sub_ps(_mm_set1_ps(1.0f), alpha)));
}

} // namespace

void pageCurl(const Frame& f, const ImageF& a, const ImageF& b, float e, double angle, ImageF& out,
              ThreadPool& pool) {
    const float radius = static_cast<float>(120 * f.unit);
    const ImageF& shading = *f.shading;
    const ImageF& backside = a;
    const float cosA = static_cast<float>(std::cos(angle)), sinA = static_cast<float>(std::sin(angle));
    const float cx = 0.5f * f.width, cy = 0.5f * f.height;
    const float halfExtent = 0.5f * (f.width * std::fabs(cosA) + f.height * std::fabs(sinA));
    // The page is lifted from its edge behind the motion and rolls around a
    // cylinder of the radius whose contact line c travels the whole way: page
    // flat ahead of c, the roll over [c - radius, c + radius], B bared behind.
    const float c = -halfExtent + e * (2 * halfExtent + radius);
    const float rolled = (c + halfExtent) / radius; // angle of page already wound up
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float py = f.height - r - 0.5f;
                float* d = out.row(r);
                for (int x = 0; x < f.width; ++x) {
                    const float px = x + 0.5f;
                    const float s = (px - cx) * cosA + (py - cy) * sinA;
                    // A's pixel at page coordinate sp on the same line across the motion.
                    auto pageAt = [&](const ImageF& img, float sp) {
                        const float k = sp - s;
                        return sample(img, px + k * cosA - 0.5f, float(r) - k * sinA, false);
                    };
                    // The share of a wound layer at angle alpha that exists: none past
                    // the page's edge, with a pixel of antialiasing.
                    auto present = [&](float alpha) {
                        return std::clamp((rolled - alpha) * radius + 0.5f, 0.0f, 1.0f);
                    };
                    // The outside of the roll is the page's back: A, lit from above and by the shading.
                    auto backAt = [&](float alpha) {
                        const float lightUp = -std::cos(alpha); // the surface normal's height
                        const __m128 base =
                            scale(pageAt(backside, c - radius * alpha), 0.45f + 0.5f * lightUp);
                        const __m128 glow = scale(load(shading, x, r), 0.9f * lightUp);
                        const __m128 lit = _mm_add_ps(base, _mm_blend_ps(glow, _mm_setzero_ps(), 0x8));
                        return scale(lit, present(alpha));
                    };
                    __m128 v;
                    if (s >= c + radius || rolled <= 0.0f) {
                        v = load(a, x, r);
                    } else if (s >= c) {
                        // In front of the contact line: the flat page, a soft shadow of
                        // the roll on it, and the front of the roll above.
                        const float shade =
                            1.0f - 0.35f * std::exp(-(s - c) / (0.3f * radius)) * std::min(rolled, 1.0f);
                        v = scale(load(a, x, r), shade);
                        const float alpha = kPi + std::asin(std::min((s - c) / radius, 1.0f));
                        v = over(backAt(alpha), v);
                    } else if (s >= c - radius - 1.0f) {
                        const float edge = std::clamp(s - (c - radius) + 0.5f, 0.0f, 1.0f);
                        const float sin = std::min((c - s) / radius, 1.0f);
                        const float inner = std::asin(sin);
                        // Behind the contact line: B under the roll, the inside of the
                        // roll (A's front, in its own shadow) and its outside on top.
                        const __m128 bare = scale(load(b, x, r), 0.4f);
                        const float lightIn = 0.55f + 0.35f * std::cos(inner);
                        __m128 roll = scale(scale(pageAt(a, c - radius * inner), lightIn), present(inner));
                        roll = over(roll, bare);
                        roll = over(backAt(kPi - inner), roll);
                        v = mix(load(b, x, r), roll, edge);
                    } else {
                        // Bared B, darkened near the roll by its shadow.
                        const float gap = (c - radius) - s;
                        v = load(b, x, r);
                        if (gap < 6.0f * radius) // beyond, the shadow is below 1e-7
                            v = scale(v, 1.0f - 0.5f * std::exp(-gap / (0.35f * radius)) *
                                                    std::min(rolled * 0.5f, 1.0f));
                    }
                    storeOpaque(d + 4 * x, v);
                }
            }
        },
        8);
}

void ripple(const Frame& f, const ImageF& a, const ImageF& b, float e, ImageF& out, ThreadPool& pool) {
    const float width = static_cast<float>(100 * f.unit);
    const float scaleFactor = 50.0f;
    const ImageF& shading = *f.shading;
    const float cx = 0.5f * f.width, cy = 0.5f * f.height;
    const float farthest = std::sqrt(cx * cx + cy * cy);
    const float half = 0.5f * width;
    // The wave's crest runs from just inside the centre to just past the corners.
    const float crest = e * (farthest + width) - half;
    // The wave's profile across its width u in [-1, 1]: radial displacement and
    // the slope that catches the light, tabulated once per frame.
    static constexpr int kSteps = 1024;
    std::vector<float> pushTable(kSteps + 2), glowTable(kSteps + 2);
    for (int i = 0; i <= kSteps + 1; ++i) {
        const float u = std::min(i, kSteps) * (2.0f / kSteps) - 1.0f;
        const float envelope = 1.0f - u * u;
        pushTable[i] = 0.35f * scaleFactor * std::sin(kPi * u) * envelope;
        glowTable[i] = 2.0f * std::max(std::cos(kPi * u) * envelope, 0.0f);
    }
    pool.parallelFor(
        f.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r) {
                const float dy = f.height - r - 0.5f - cy;
                float* d = out.row(r);
                // Columns wholly inside the wake (B) or outside the wave (A) need no
                // per-pixel work: find them from the row's distance to the centre.
                auto span = [&](float radius) {
                    const float q = radius * radius - dy * dy;
                    return q > 0 ? std::sqrt(q) : -1.0f;
                };
                const float innerHalf = crest - half > 0 ? span(crest - half - 1.0f) : -1.0f;
                const float outerHalf = span(crest + half + 1.0f);
                auto column = [&](float offset) {
                    return static_cast<int>(std::clamp(cx + offset, 0.0f, float(f.width)));
                };
                const int outer0 = outerHalf < 0 ? f.width : column(-outerHalf);
                const int outer1 = outerHalf < 0 ? f.width : column(outerHalf) + 1;
                const int inner0 = innerHalf < 0 ? 0 : column(-innerHalf) + 1;
                const int inner1 = innerHalf < 0 ? 0 : column(innerHalf);
                for (int x = 0; x < f.width; ++x) {
                    if (x < outer0 || x >= std::min(outer1, f.width)) {
                        storeOpaque(d + 4 * x, load(a, x, r));
                        continue;
                    }
                    if (x >= inner0 && x < inner1) {
                        storeOpaque(d + 4 * x, load(b, x, r));
                        continue;
                    }
                    const float dx = x + 0.5f - cx;
                    const float rho = std::sqrt(dx * dx + dy * dy);
                    const float u = (rho - crest) / half;
                    __m128 v;
                    if (u >= 1.0f) {
                        v = load(a, x, r);
                    } else if (u <= -1.0f) {
                        v = load(b, x, r);
                    } else {
                        // Inside the wave both pictures are refracted along the radius;
                        // the clamped inputs repeat their edges where that looks outside.
                        const float at = (u + 1.0f) * (kSteps / 2.0f);
                        const int i = static_cast<int>(at);
                        const float t = at - float(i);
                        const float push = pushTable[i] + t * (pushTable[i + 1] - pushTable[i]);
                        const float k = rho > 1e-3f ? push / rho : 0.0f;
                        const float sx = x + dx * k, sy = r - dy * k;
                        const __m128 inner = sample(b, sx, sy, true);
                        const __m128 outer = sample(a, sx, sy, true);
                        v = mix(inner, outer, smooth01(0.5f * (u + 1.0f)));
                        // The wave's slope facing the light catches the shading's glow.
                        const __m128 glow =
                            scale(load(shading, x, r), glowTable[i] + t * (glowTable[i + 1] - glowTable[i]));
                        v = _mm_add_ps(v, _mm_blend_ps(glow, _mm_setzero_ps(), 0x8));
                    }
                    storeOpaque(d + 4 * x, v);
                }
            }
        },
        8);
}

} // namespace slideengine::transitions
