// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/transitions/TransitionRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/model/RenderSettings.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"
#include "engine/render/transitions/TransitionKernels.h"
#include "engine/util/Easing.h"

namespace slideengine {
namespace {

// Draws one opaque frame from two sides, A and B, and a progress from 0 to 1. apply() crops the
// sides to the frame, then tries three routes in order: a per-pixel weighted sum (rowMix), two
// moved or scaled images (placeMovingSides), and last the pattern kernels or the blur. The same
// picture can be made in bands: mixRow() serves the kinds that have a row mix, and prepareRows()
// followed by applyRows() serves those that need whole sides. Both routes share the placement
// helpers, so a change there alters them together. Crops, shading and blur buffers live in the
// renderer and are reused between calls.
constexpr double kPi = 3.14159265358979323846;

// out = src over black.
void copyOpaque(const ImageF& src, ImageF& out, ThreadPool& pool) {
    // Must come before the parallel loop: the workers write straight into out.pixels, which may
    // not be reallocated under them.
    out.resize(src.width, src.height);
    const size_t rowFloats = static_cast<size_t>(src.width) * 4;
    pool.parallelFor(
        src.height,
        [&](int r0, int r1) {
            // Treats rows r0 to r1 as one run of floats, which relies on rows being packed at 4
            // floats a pixel with no padding between them.
            const float* s = src.pixels.data() + r0 * rowFloats;
            float* d = out.pixels.data() + r0 * rowFloats;
            const size_t n = (r1 - r0) * rowFloats;
            for (size_t i = 0; i < n; i += 4)
                transitions::storeOpaque(d + i, _mm_loadu_ps(s + i));
        },
        8);
}

// out = (src times k, alpha kept) over black.
void copyOpaqueScaled(const ImageF& src, float k, ImageF& out, ThreadPool& pool) {
    out.resize(src.width, src.height);
    const size_t rowFloats = static_cast<size_t>(src.width) * 4;
    pool.parallelFor(
        src.height,
        [&](int r0, int r1) {
            const float* s = src.pixels.data() + r0 * rowFloats;
            float* d = out.pixels.data() + r0 * rowFloats;
            const size_t n = (r1 - r0) * rowFloats;
            // scale() multiplies all four channels, but storeOpaque() then writes 1 into alpha, so
            // k ends up dimming the colour alone.
            for (size_t i = 0; i < n; i += 4)
                transitions::storeOpaque(d + i, transitions::scale(_mm_loadu_ps(s + i), k));
        },
        8);
}

// Takes its size from a alone, so b must be at least as large; apply() has cropped both to the
// frame by then.
void mixOpaque(const TransitionRenderer::RowMix& mix, const ImageF& a, const ImageF& b, ImageF& out,
               ThreadPool& pool) {
    out.resize(a.width, a.height);
    const size_t width = static_cast<size_t>(a.width);
    pool.parallelFor(
        a.height,
        [&](int r0, int r1) {
            for (int r = r0; r < r1; ++r)
                TransitionRenderer::mixRow(mix, a.row(r), b.row(r), out.row(r), width);
        },
        8);
}

// Kinds that must show exactly A at eased progress 0 and exactly B at 1. rowMix() answers those
// two ends itself, so the kernels are run only strictly between them.
bool isFilterKind(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::dissolve:
    case TransitionKind::swipe:
    case TransitionKind::barsSwipe:
    case TransitionKind::copyMachine:
    case TransitionKind::mod:
    case TransitionKind::flash:
    case TransitionKind::pageCurl:
    case TransitionKind::ripple:
        return true;
    default:
        return false;
    }
}

// A push: both sides moved, b over a, over black.
void pushSides(const ImageF& a, const ImageF& b, double ax, double ay, double bx, double by, FrameRows out,
               ThreadPool& pool) {
    // The order matters: a replaces what the buffer held, b is composited on it, and flattening
    // comes last because b's blend still works with alpha.
    drawTransformed(a, AffineTransform::translation(ax, ay), out, pool,
                    {EdgeMode::transparent, BlendMode::replace});
    drawTransformed(b, AffineTransform::translation(bx, by), out, pool,
                    {EdgeMode::transparent, BlendMode::over});
    flattenOverBlack(out.rows, pool);
}

// A zoom cross-fade: both sides scaled about the frame's centre, b over a at
// its opacity, over black.
void zoomSides(const ImageF& a, const ImageF& b, PointD centre, double aScale, double bScale, float bOpacity,
               FrameRows out, ThreadPool& pool) {
    // A is drawn at full weight and never fades by itself; it disappears only as b's opacity rises
    // over it.
    drawTransformed(a, AffineTransform::scaleAbout(centre, aScale), out, pool,
                    {EdgeMode::transparent, BlendMode::replace});
    drawTransformed(b, AffineTransform::scaleAbout(centre, bScale), out, pool,
                    {EdgeMode::transparent, BlendMode::over, bOpacity});
    flattenOverBlack(out.rows, pool);
}

// Where the two sides of a moving kind lie at eased progress e, for the
// whole-frame and the band drawing alike: push(ax, ay, bx, by) moves both,
// slide(bx, by) moves b over a dimmed a, zoom(aScale, bScale) scales both about
// the centre. False for the other kinds.
template <typename Push, typename Slide, typename Zoom>
bool placeMovingSides(TransitionKind kind, double e, int W, int H, Push&& push, Slide&& slide, Zoom&& zoom) {
    // Offsets are in pixels with y up. In a push the two offsets always differ by one full frame,
    // so the sides stay edge to edge: pushLeft at e = 0.25 and W = 1920 puts a at -480 and b at
    // 1440, just where a ends.
    switch (kind) {
    case TransitionKind::pushLeft:
        push(-e * W, 0, (1 - e) * W, 0);
        return true;
    case TransitionKind::pushRight:
        push(e * W, 0, -(1 - e) * W, 0);
        return true;
    case TransitionKind::pushUp:
        push(0, e * H, 0, -(1 - e) * H);
        return true;
    case TransitionKind::pushDown:
        push(0, -e * H, 0, (1 - e) * H);
        return true;
    case TransitionKind::slideLeft:
        slide((1 - e) * W, 0);
        return true;
    case TransitionKind::slideRight:
        slide(-(1 - e) * W, 0);
        return true;
    case TransitionKind::slideUp:
        // B starts one frame height below (y is up) and rises to 0.
        slide(0, -(1 - e) * H);
        return true;
    case TransitionKind::slideDown:
        slide(0, (1 - e) * H);
        return true;
    case TransitionKind::zoomCrossfade:
        // B stays smaller than the frame until the end, so A alone shows around it: at e = 0.5 b's
        // scale is 0.925, leaving a border of 3.75% of the frame on each side.
        zoom(1 + 0.3 * e, 0.85 + 0.15 * e);
        return true;
    default:
        return false;
    }
}

} // namespace

TransitionRenderer::TransitionRenderer(const RenderSettings& settings)
    : TransitionRenderer(static_cast<int>(settings.width), static_cast<int>(settings.height)) {}

// Negative sizes become 0, which apply() treats as an empty frame.
TransitionRenderer::TransitionRenderer(int width, int height)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)) {
    // Lengths in the kernels are given for a shorter side of 1080 and scaled by this. At 1280x720
    // it is 0.667, so a 40-unit bar is about 26.7 pixels wide.
    m_unit = std::min(m_width, m_height) / 1080.0;
}

// Fills a cached member from a const method. apply() calls it before the kernel starts its
// parallel work, so the workers are handed a finished image.
const ImageF& TransitionRenderer::shading() const {
    // Made when first needed: a whole float frame (33 MB at 1080p) that only
    // page curls and ripples read.
    if (m_shading.width != m_width || m_shading.height != m_height) {
        m_shading.resize(m_width, m_height);
        // No pool is passed in here, so a small one is made for this single fill.
        ThreadPool single(1);
        const float radius1 = static_cast<float>(std::max(m_width, m_height) * 0.9);
        radialGradient(m_shading, {0.35 * m_width, 0.65 * m_height}, 0.0, radius1, {1, 1, 1, 0.25f},
                       {0, 0, 0, 0}, single);
    }
    return m_shading;
}

// Radians, pointing along the motion with y up. The modulo makes any variant number valid: 7 gives
// entry 1, a sweep straight up. Changing the table's length means changing the modulo with it.
double TransitionRenderer::swipeAngle(std::uint32_t v) {
    static constexpr double table[] = {0, kPi / 2, kPi, -kPi / 2, kPi / 4, -3 * kPi / 4};
    return table[v % 6];
}
double TransitionRenderer::barsAngle(std::uint32_t v) {
    static constexpr double table[] = {kPi, 0, kPi / 2, -kPi / 2};
    return table[v % 4];
}
double TransitionRenderer::copyMachineAngle(std::uint32_t v) {
    static constexpr double table[] = {0, kPi};
    return table[v % 2];
}
// Not a direction of travel: mod() turns its grid of holes by this angle.
double TransitionRenderer::modAngle(std::uint32_t v) {
    static constexpr double table[] = {2.0, -2.0, 1.0};
    return table[v % 3];
}
// 0.35 radians is about 20 degrees; kPi - 0.35 is the same tilt mirrored left to right.
double TransitionRenderer::curlAngle(std::uint32_t v) {
    static constexpr double table[] = {0, kPi, 0.35, -0.35, kPi - 0.35};
    return table[v % 5];
}

// In pixels, from raw rather than eased progress: zero at both ends and widest halfway, where a
// 1920-pixel frame gets 38.4.
double TransitionRenderer::blurDissolveSigma(double p) const {
    return std::sin(kPi * p) * 0.02 * m_width;
}

// Gives the two weights when every output pixel depends only on the same pixel of A and B. No
// value means the kind has to be drawn by apply() or applyRows() at this progress.
std::optional<TransitionRenderer::RowMix> TransitionRenderer::rowMix(TransitionKind kind, double p) const {
    if (std::isnan(p)) p = 0;
    const double t = std::clamp(p, 0.0, 1.0);
    const float ef = static_cast<float>(t * t * (3 - 2 * t));
    // Tested on the float the kernels would receive, so a progress that rounds to an end counts as
    // that end.
    if (isFilterKind(kind) && ef <= 0.0f) return RowMix{1.0f, 0.0f};
    if (isFilterKind(kind) && ef >= 1.0f) return RowMix{0.0f, 1.0f};
    switch (kind) {
    case TransitionKind::dissolve:
        return RowMix{1.0f - ef, ef};
    case TransitionKind::fadeThroughBlack:
        // Only one side is read in each half, and the halves are eased separately from raw p
        // rather than through ef.
        if (p < 0.5) return RowMix{static_cast<float>(1 - Easing::smooth(2 * p)), 0.0f};
        return RowMix{0.0f, static_cast<float>(Easing::smooth(2 * p - 1))};
    case TransitionKind::blurDissolve:
        // A blur of half a pixel or less is dropped for a plain dissolve. At width 1920 the blur
        // therefore runs from about p = 0.004 to 0.996, and frames up to 25 pixels wide never
        // blur.
        if (blurDissolveSigma(p) > 0.5) return std::nullopt;
        return RowMix{1.0f - ef, ef};
    default:
        return std::nullopt;
    }
}

void TransitionRenderer::mixRow(const RowMix& mix, const float* a, const float* b, float* out,
                                std::size_t pixels) {
    // The loop is chosen by which sides the mix reads, so a side it does not read is never
    // dereferenced.
    const std::size_t n = 4 * pixels;
    if (mix.readsA() && mix.readsB()) {
        const __m128 wa = _mm_set1_ps(mix.wa), wb = _mm_set1_ps(mix.wb);
        for (std::size_t i = 0; i < n; i += 4)
            transitions::storeOpaque(out + i, _mm_add_ps(_mm_mul_ps(_mm_loadu_ps(a + i), wa),
                                                         _mm_mul_ps(_mm_loadu_ps(b + i), wb)));
    } else if (mix.readsA() || mix.readsB()) {
        const float* s = mix.readsA() ? a : b;
        const float k = mix.readsA() ? mix.wa : mix.wb;
        for (std::size_t i = 0; i < n; i += 4)
            transitions::storeOpaque(out + i, transitions::scale(_mm_loadu_ps(s + i), k));
    } else {
        // storeOpaque() still sets alpha to 1, so this is opaque black rather than a transparent
        // row.
        for (std::size_t i = 0; i < n; i += 4)
            transitions::storeOpaque(out + i, _mm_setzero_ps());
    }
}

// Kinds whose output row may need other rows of the sides, yet can be drawn a band at a time. Keep
// this list in step with applyRows(), which leaves the band untouched for a kind it does not know.
bool TransitionRenderer::drawsRowsFromWholeSides(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::pushLeft:
    case TransitionKind::pushRight:
    case TransitionKind::pushUp:
    case TransitionKind::pushDown:
    case TransitionKind::slideLeft:
    case TransitionKind::slideRight:
    case TransitionKind::slideUp:
    case TransitionKind::slideDown:
    case TransitionKind::zoomCrossfade:
    case TransitionKind::blurDissolve:
        return true;
    default:
        return false;
    }
}

// Returns true when the frame is to be drawn with applyRows(). False means either a row mix covers
// it or only apply() can draw it.
bool TransitionRenderer::prepareRows(TransitionKind kind, const ImageF& a, const ImageF& b, double p,
                                     ThreadPool& pool) {
    if (std::isnan(p)) p = 0;
    if (rowMix(kind, p) || !drawsRowsFromWholeSides(kind)) return false;
    switch (kind) {
    case TransitionKind::blurDissolve: {
        const double t = std::clamp(p, 0.0, 1.0);
        const float ef = static_cast<float>(t * t * (3 - 2 * t));
        // Keeps the blur state in the renderer for the applyRows() calls that follow, so it must
        // be run again whenever the sides or the progress change.
        m_blurRows.prepare(a, b, ef, blurDissolveSigma(p), EdgeMode::clamp, pool);
        return true;
    }
    // Moving kinds need no preparation: their placement is worked out afresh for each band.
    default:
        return true;
    }
}

// Draws the band starting at out.firstRow. Call it only after prepareRows() returned true for the
// same kind, sides and progress. Unlike apply() it does not crop, so a and b must already have the
// frame's size.
void TransitionRenderer::applyRows(TransitionKind kind, const ImageF& a, const ImageF& b, double p,
                                   FrameRows out, ThreadPool& pool, ImageF& scratch) const {
    if (std::isnan(p)) p = 0;
    const int W = m_width, H = m_height;
    const int first = out.firstRow;
    const int count = out.rows.height;
    const double t = std::clamp(p, 0.0, 1.0);
    const double e = t * t * (3 - 2 * t);
    const WarpOptions over{EdgeMode::transparent, BlendMode::over};
    // As apply() draws them, on these rows.
    auto push = [&](double ax, double ay, double bx, double by) {
        pushSides(a, b, ax, ay, bx, by, out, pool);
    };
    auto slide = [&](double bx, double by) {
        const float k = static_cast<float>(1 - 0.35 * e);
        const std::size_t n = 4 * static_cast<std::size_t>(W);
        // Row r of the band comes from row first + r of a: with firstRow 270, the band's row 0
        // reads row 270. copyOpaqueScaled() would not do here, since it resizes its target and
        // starts at row 0.
        for (int r = 0; r < count; ++r) {
            const float* s = a.row(first + r);
            float* d = out.rows.row(r);
            for (std::size_t i = 0; i < n; i += 4)
                transitions::storeOpaque(d + i, transitions::scale(_mm_loadu_ps(s + i), k));
        }
        drawTransformed(b, AffineTransform::translation(bx, by), out, pool, over);
        flattenOverBlack(out.rows, pool);
    };
    auto zoom = [&](double aScale, double bScale) {
        zoomSides(a, b, {W / 2.0, H / 2.0}, aScale, bScale, static_cast<float>(e), out, pool);
    };
    if (placeMovingSides(kind, e, W, H, push, slide, zoom)) return;
    switch (kind) {
    case TransitionKind::blurDissolve:
        // The blend shown is the one fixed in prepareRows(); p has no effect on this draw.
        m_blurRows.rows(first, count, out.rows, 0, scratch);
        flattenOverBlack(out.rows, pool);
        return;
    default:
        return;
    }
}

// Drops the blur buffers but keeps the shading and the cropped inputs. A blur dissolve drawn in
// bands needs prepareRows() again afterwards.
void TransitionRenderer::releaseScratch() {
    m_blur = BlurScratch();
    m_blurRows = BlurDissolveRows();
}

void TransitionRenderer::brightness(const ImageF& image, double x, ImageF& dst, ThreadPool& pool) {
    scaleChannels(image, static_cast<float>(x), 1.0f, dst, pool);
}

void TransitionRenderer::withAlpha(const ImageF& image, double a, ImageF& dst, ThreadPool& pool) {
    const float k = static_cast<float>(a);
    scaleChannels(image, 1.0f, k, dst, pool);
}

void TransitionRenderer::apply(const TransitionSpec& spec, const ImageF& a, const ImageF& b, double progress,
                               ImageF& out, ThreadPool& pool) {
    apply(spec.kind, spec.variant, a, b, progress, out, pool);
}

// Writes the renderer's own buffers (crops, shading, blur scratch), so one renderer can serve only
// one call at a time.
void TransitionRenderer::apply(TransitionKind kind, std::uint32_t variant, const ImageF& aIn,
                               const ImageF& bIn, double p, ImageF& out, ThreadPool& pool) {
    // A NaN progress would poison every pixel: take it as the start.
    if (std::isnan(p)) p = 0;
    const int W = m_width, H = m_height;
    // Inputs of another size are cut to the frame at the origin, as a crop to the frame would.
    const ImageF* pa = &aIn;
    const ImageF* pb = &bIn;
    if (aIn.width != W || aIn.height != H) {
        crop(aIn, 0, 0, W, H, m_inputA, pool);
        pa = &m_inputA;
    }
    if (bIn.width != W || bIn.height != H) {
        crop(bIn, 0, 0, W, H, m_inputB, pool);
        pb = &m_inputB;
    }
    const ImageF& a = *pa;
    const ImageF& b = *pb;
    out.resize(W, H);
    // Must precede the kernels: m_unit is 0 for an empty frame, and swipe(), for one, divides by a
    // width scaled from it.
    if (W == 0 || H == 0) return;

    // Tried first, so that the ends of the filter kinds and weak blurs never reach the costlier
    // drawing below.
    if (const std::optional<RowMix> mix = rowMix(kind, p)) {
        mixOpaque(*mix, a, b, out, pool);
        return;
    }
    // Smoothstep easing: p = 0.25 becomes 0.15625 and 0.5 stays 0.5. The clamp holds progress
    // outside 0 to 1 at the nearest end.
    const double t = std::clamp(p, 0.0, 1.0);
    const double e = t * t * (3 - 2 * t);
    const float ef = static_cast<float>(e);

    const bool shaded = kind == TransitionKind::pageCurl || kind == TransitionKind::ripple;
    const transitions::Frame frame{W, H, m_unit, shaded ? &shading() : nullptr};
    const WarpOptions over{EdgeMode::transparent, BlendMode::over};
    auto push = [&](double ax, double ay, double bx, double by) {
        pushSides(a, b, ax, ay, bx, by, FrameRows::whole(out), pool);
    };
    auto slide = [&](double bx, double by) {
        // A dims from full brightness to 65% as B covers it. This copy also fills the whole frame,
        // so B can be drawn over it without clearing first.
        copyOpaqueScaled(a, static_cast<float>(1 - 0.35 * e), out, pool);
        drawTransformed(b, AffineTransform::translation(bx, by), out, pool, over);
        flattenOverBlack(out, pool);
    };

    auto zoom = [&](double aScale, double bScale) {
        zoomSides(a, b, {W / 2.0, H / 2.0}, aScale, bScale, ef, FrameRows::whole(out), pool);
    };
    if (placeMovingSides(kind, e, W, H, push, slide, zoom)) return;
    switch (kind) {
    case TransitionKind::swipe:
        transitions::swipe(frame, a, b, ef, swipeAngle(variant), out, pool);
        return;
    case TransitionKind::barsSwipe:
        transitions::barsSwipe(frame, a, b, ef, barsAngle(variant), out, pool);
        return;
    case TransitionKind::copyMachine:
        transitions::copyMachine(frame, a, b, ef, copyMachineAngle(variant), out, pool);
        return;
    case TransitionKind::mod:
        transitions::mod(frame, a, b, ef, modAngle(variant), out, pool);
        return;
    case TransitionKind::flash:
        transitions::flash(frame, a, b, ef, out, pool);
        return;
    case TransitionKind::pageCurl:
        transitions::pageCurl(frame, a, b, ef, curlAngle(variant), out, pool);
        return;
    case TransitionKind::ripple:
        transitions::ripple(frame, a, b, ef, out, pool);
        return;
    case TransitionKind::pushLeft:
    case TransitionKind::pushRight:
    case TransitionKind::pushUp:
    case TransitionKind::pushDown:
    case TransitionKind::slideLeft:
    case TransitionKind::slideRight:
    case TransitionKind::slideUp:
    case TransitionKind::slideDown:
    case TransitionKind::zoomCrossfade:
        return; // placed above
    case TransitionKind::dissolve:
    case TransitionKind::fadeThroughBlack:
        return; // drawn by their row mix above
    // Reached only with a sigma above half a pixel, as rowMix() has taken the weaker blurs.
    case TransitionKind::blurDissolve:
        // The blur is linear: blurring the dissolve equals dissolving the two blurs.
        gaussianBlurDissolve(a, b, ef, out, blurDissolveSigma(p), EdgeMode::clamp, pool, m_blur);
        flattenOverBlack(out, pool);
        return;
    }
    // An out-of-range kind value: the fallback of a filter that draws nothing.
    copyOpaque(e < 0.5 ? a : b, out, pool);
}

} // namespace slideengine
