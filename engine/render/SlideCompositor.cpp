// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlideCompositor.h"

#include "engine/model/MotionKind.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/core/PixelF.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/Warp.h"

namespace slideengine {

namespace {

AffineTransform toTransform(const Placement& p) { return {p.scale, 0, 0, p.scale, p.tx, p.ty}; }

} // namespace

MotionEnds motionEnds(const MotionKind& motion) {
    const KenBurns* k = motion.asKenBurns();
    if (!k) {
        return {};
    }
    return {k->startScale, k->endScale, k->startPan.x, k->startPan.y, k->endPan.x, k->endPan.y};
}

SlideCompositor::SlideCompositor(int width, int height) : m_width(width), m_height(height) {}

FramingPlan SlideCompositor::plan(const PreparedSlide& slide, const MotionKind& motion, double progress) const {
    const FramedLayout layout =
        slide.layout == LayoutMode::fitBlurredBackground ? FramedLayout::fit : FramedLayout::fill;
    std::optional<Size> backdrop;
    if (slide.background) {
        backdrop = Size{double(slide.background->width), double(slide.background->height)};
    }
    return planFraming(layout, {double(slide.main.width), double(slide.main.height)}, backdrop,
                       motionEnds(motion), progress, {double(m_width), double(m_height)});
}

void SlideCompositor::image(const PreparedSlide& slide, const MotionKind& motion, double progress, ImageF& out,
                            ThreadPool& pool) const {
    out.resize(m_width, m_height);
    const FramingPlan p = plan(slide, motion, progress);
    if (!p.shadow) {
        drawTransformed(slide.main, toTransform(p.main), out, pool, {EdgeMode::transparent, BlendMode::replace, 1.0f});
        // An opaque photo covering the frame leaves nothing for the black to show through.
        const bool covers = p.main.tx <= 0 && p.main.ty <= 0 && p.main.tx + p.mainWidth >= m_width &&
                            p.main.ty + p.mainHeight >= m_height;
        if (!(slide.opaque && covers)) {
            flattenOverBlack(out, pool);
        }
        return;
    }
    if (p.backdrop && slide.background) {
        // Clamped edges: the backdrop covers every pixel even where it just meets the frame.
        drawTransformed(*slide.background, toTransform(*p.backdrop), out, pool,
                        {EdgeMode::clamp, BlendMode::replace, 1.0f});
        if (!slide.opaque) {
            flattenOverBlack(out, pool);
        }
    } else {
        fill(out, PixelF::opaque(0, 0, 0), pool);
    }
    drawBlurredRectangle(out, *p.shadow, PixelF{0, 0, 0, float(kFitShadowAlpha)}, p.shadowSigma, pool);
    drawTransformed(slide.main, toTransform(p.main), out, pool, {EdgeMode::transparent, BlendMode::over, 1.0f});
}

} // namespace slideengine
