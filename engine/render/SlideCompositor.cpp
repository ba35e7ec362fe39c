// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideCompositor.h"

#include "engine/model/MotionKind.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/core/PixelF.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

#include <algorithm>
#include <cmath>

namespace slideengine {

namespace {

// Uniform scale and shift only: the two zeros are the shear terms, so a framed photo is never
// rotated or skewed.
AffineTransform toTransform(const Placement& p) {
    return {p.scale, 0, 0, p.scale, p.tx, p.ty};
}

} // namespace

// Motion that is not a Ken Burns move takes the defaults of MotionEnds, scale 1 and pan 0 at both
// ends.
MotionEnds motionEnds(const MotionKind& motion) {
    const KenBurns* k = motion.asKenBurns();
    if (!k) {
        return {};
    }
    // Filled by position, so this order must match the fields of MotionEnds; swapping two doubles
    // would still compile.
    return {k->startScale, k->endScale, k->startPan.x, k->startPan.y, k->endPan.x, k->endPan.y};
}

SlideCompositor::SlideCompositor(int width, int height) : m_width(width), m_height(height) {}

// Scales in the plan are relative to the baked photo, which already carries the motion's headroom.
// For a zoom from 1 to 1.2 the headroom is 1.2: the baked photo is drawn at 1 / 1.2 = 0.83 at the
// start and at 1 at the end.
FramingPlan SlideCompositor::plan(const PreparedSlide& slide, const MotionKind& motion,
                                  double progress) const {
    const FramedLayout layout =
        slide.layout == LayoutMode::fitBlurredBackground ? FramedLayout::fit : FramedLayout::fill;
    std::optional<Size> backdrop;
    if (slide.background) {
        backdrop = Size{double(slide.background->width), double(slide.background->height)};
    }
    return planFraming(layout, {double(slide.main.width), double(slide.main.height)}, backdrop,
                       motionEnds(motion), progress, {double(m_width), double(m_height)});
}

// The scratch buffer lives for this call only, so the fit layout may allocate again for each
// frame.
void SlideCompositor::image(const PreparedSlide& slide, const MotionKind& motion, double progress,
                            ImageF& out, ThreadPool& pool) const {
    ImageF scratch;
    image(slide, motion, progress, out, pool, scratch);
}

void SlideCompositor::image(const PreparedSlide& slide, const MotionKind& motion, double progress,
                            ImageF& out, ThreadPool& pool, ImageF& scratch) const {
    out.resize(m_width, m_height);
    image(slide, motion, progress, FrameRows{out, 0, m_height}, pool, scratch);
}

void SlideCompositor::image(const PreparedSlide& slide, const MotionKind& motion, double progress,
                            FrameRows out, ThreadPool& pool, ImageF& scratch) const {
    // An empty skip leaves nothing out.
    image(slide, plan(slide, motion, progress), out, pool, scratch, PixelRect{});
}

AffineTransform SlideCompositor::photoTransform(const FramingPlan& plan) {
    return toTransform(plan.main);
}

// Worked example on a 1920x1080 frame: tx 100.3, ty 50.5 and a photo of 1700x980 give columns 103
// to 1798 and, counted from the bottom, rows 53 to 1028. Flipped to top-down rows that is 52 to
// 1027, ends exclusive.
PixelRect SlideCompositor::coveredPixels(const FramingPlan& p) const {
    // Whole pixels the opaque photo covers fully, kept two pixels clear of its
    // antialiased edge; bottom-left geometry.
    const int left = static_cast<int>(std::ceil(p.main.tx)) + 2;
    const int right = static_cast<int>(std::floor(p.main.tx + p.mainWidth)) - 2;
    const int bottom = static_cast<int>(std::ceil(p.main.ty)) + 2;
    const int top = static_cast<int>(std::floor(p.main.ty + p.mainHeight)) - 2;
    // Rejected rather than clamped: with an empty result drawAroundPhoto declines and image()
    // draws the whole backdrop instead.
    if (left >= right || bottom >= top || left < 0 || right > m_width || bottom < 0 || top > m_height) {
        return {};
    }
    return {left, right, m_height - top, m_height - bottom};
}

PixelRect SlideCompositor::interior(const PreparedSlide& slide, const FramingPlan& p) const {
    if (!slide.opaque) return {};
    // planFraming sets a shadow for the fit layout only, so its presence tells the layouts apart
    // here and in image().
    if (p.shadow) {
        // Only where the backdrop is drawn around the photo.
        return slide.background ? coveredPixels(p) : PixelRect{};
    }
    // Filled: the photo's pixels within the frame, which it may overhang.
    const int left = std::max(0, static_cast<int>(std::ceil(p.main.tx)) + 2);
    const int right = std::min(m_width, static_cast<int>(std::floor(p.main.tx + p.mainWidth)) - 2);
    const int bottom = std::max(0, static_cast<int>(std::ceil(p.main.ty)) + 2);
    const int top = std::min(m_height, static_cast<int>(std::floor(p.main.ty + p.mainHeight)) - 2);
    if (left >= right || bottom >= top) return {};
    return {left, right, m_height - top, m_height - bottom};
}

// The plan must come from this slide: p.backdrop is dereferenced whenever the slide has a
// background.
void SlideCompositor::image(const PreparedSlide& slide, const FramingPlan& p, FrameRows out, ThreadPool& pool,
                            ImageF& scratch, const PixelRect& skip, const PixelRect& outer) const {
    if (!p.shadow) {
        drawTransformed(slide.main, toTransform(p.main), out, pool,
                        {EdgeMode::transparent, BlendMode::replace, 1.0f, skip});
        // An opaque photo covering the frame leaves nothing for the black to show through.
        const bool covers = p.main.tx <= 0 && p.main.ty <= 0 && p.main.tx + p.mainWidth >= m_width &&
                            p.main.ty + p.mainHeight >= m_height;
        if (!(slide.opaque && covers)) {
            flattenOverBlack(out.rows, pool);
        }
        return;
    }
    // drawAroundPhoto comes last because it needs both the background and an opaque photo. It
    // returns false before drawing anything, so the fallback starts afresh. Whenever interior() is
    // not empty for a fitted slide this succeeds, so the full backdrop is not painted over a
    // skipped area.
    if (!slide.background || !slide.opaque || !drawAroundPhoto(slide, p, out, pool, scratch, outer)) {
        if (slide.background) {
            // Clamped edges: the backdrop covers every pixel even where it just meets the frame.
            drawTransformed(*slide.background, toTransform(*p.backdrop), out, pool,
                            {EdgeMode::clamp, BlendMode::replace, 1.0f});
            flattenOverBlack(out.rows, pool);
        } else {
            fill(out.rows, PixelF::opaque(0, 0, 0), pool);
        }
        drawBlurredRectangle(out, *p.shadow, PixelF{0, 0, 0, float(kFitShadowAlpha)}, p.shadowSigma, pool);
    }
    // Drawn last and blended over, so the photo's antialiased edge mixes with the backdrop and
    // shadow already beneath it.
    drawTransformed(slide.main, toTransform(p.main), out, pool,
                    {EdgeMode::transparent, BlendMode::over, 1.0f, skip});
}

bool SlideCompositor::drawAroundPhoto(const PreparedSlide& slide, const FramingPlan& p, const FrameRows& out,
                                      ThreadPool& pool, ImageF& scratch, PixelRect outer) const {
    const PixelRect hidden = coveredPixels(p);
    if (hidden.empty()) return false;
    if (outer.empty()) outer = {0, m_width, 0, m_height};
    // Outer grows to contain the hidden rectangle, so no band gets a negative size. Hidden columns
    // 103 to 1798 with outer columns 500 to 600 give 103 to 1798, and the side bands become empty.
    outer = {std::min(outer.left, hidden.left), std::max(outer.right, hidden.right),
             std::min(outer.top, hidden.top), std::max(outer.bottom, hidden.bottom)};
    const int left = hidden.left, right = hidden.right;
    const int hiddenFirstRow = hidden.top;
    const int hiddenEndRow = hidden.bottom;
    struct Band {
        int x, row, width, height;
    };
    // The bands never overlap: the upper and lower ones span outer's full width, the side ones
    // only the hidden rows. Hiding columns 103 to 1798 and rows 52 to 1027 of 1920x1080 leaves
    // 1920x52, 1920x53, 103x975 and 122x975, about a fifth of the frame.
    const Band bands[] = {
        {outer.left, outer.top, outer.right - outer.left, hiddenFirstRow - outer.top},     // above the photo
        {outer.left, hiddenEndRow, outer.right - outer.left, outer.bottom - hiddenEndRow}, // below
        {outer.left, hiddenFirstRow, left - outer.left, hiddenEndRow - hiddenFirstRow},    // left of it
        {right, hiddenFirstRow, outer.right - right, hiddenEndRow - hiddenFirstRow},       // right of it
    };
    const int heldBegin = out.firstRow;
    const int heldEnd = out.firstRow + out.rows.height;
    for (const Band& band : bands) {
        // The band's rows that are held in out.
        const int begin = std::max(band.row, heldBegin);
        const int end = std::min(band.row + band.height, heldEnd);
        if (band.width <= 0 || begin >= end) {
            continue;
        }
        // The band as an image of its own: frame geometry moved so the band's
        // bottom-left corner is the origin.
        const double dx = band.x;
        // Band rows count from the top but the geometry from the bottom: a band at row 1027, 53
        // high, in a frame of 1080 has dy 0.
        const double dy = m_height - band.row - band.height;
        scratch.resize(band.width, end - begin);
        // Passes the band's full height even when only some of its rows are held, so the vertical
        // placement stays the same for any split of the frame into rows.
        const FrameRows part{scratch, begin - band.row, band.height};
        AffineTransform backdrop = toTransform(*p.backdrop);
        backdrop.tx -= dx;
        backdrop.ty -= dy;
        drawTransformed(*slide.background, backdrop, part, pool, {EdgeMode::clamp, BlendMode::replace, 1.0f});
        const RectD shadow{p.shadow->x - dx, p.shadow->y - dy, p.shadow->width, p.shadow->height};
        drawBlurredRectangle(part, shadow, PixelF{0, 0, 0, float(kFitShadowAlpha)}, p.shadowSigma, pool);
        // Only the band's own columns are copied, four floats a pixel, so the hidden rectangle in
        // out keeps its contents. Each r writes a different row, so the tasks do not collide.
        pool.parallelFor(
            end - begin,
            [&](int r0, int r1) {
                for (int r = r0; r < r1; ++r) {
                    std::copy_n(scratch.row(r), 4 * band.width,
                                out.rows.row(begin - heldBegin + r) + 4 * band.x);
                }
            },
            16);
    }
    return true;
}

} // namespace slideengine
