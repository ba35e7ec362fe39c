// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FrameRenderer.h"

#include "engine/SlideEngineError.h"
#include "engine/render/OverlayStage.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/WholeVideoFade.h"
#include "engine/render/core/OpaqueScan.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionRenderer.h"

#include <algorithm>
#include <utility>

namespace slideengine {

namespace {

SlideAssetCache::Submit submitTo(ThreadPool& pool) {
    return [&pool](std::function<void()> task) {
        // A pool of one has no workers: the task would never run.
        if (pool.size() <= 1) {
            task();
        } else {
            pool.submit(std::move(task));
        }
    };
}

// Rows per band of a frame drawn in bands: a band of a 1080p frame and its
// framing scratch (about 1 MB) stay in the core's cache from framing to conversion.
constexpr int kBandRows = 16;

// Each drawing thread's band buffers and the one-thread pool a band is drawn with.
struct BandScratch {
    ImageF rows;
    ImageF scratch;
    ScanRows scanRows;
    ThreadPool serial{1};
};

BandScratch& bandScratch() {
    thread_local BandScratch scratch;
    return scratch;
}

} // namespace

std::shared_ptr<ThreadPool> FrameRenderer::makeContext() {
    return std::make_shared<ThreadPool>();
}

FrameRenderer::FrameRenderer(Project project, std::shared_ptr<ThreadPool> context)
    : m_context(context ? std::move(context) : makeContext()), m_project(std::move(project)),
      m_timeline(m_project.slides), m_preparer(*m_context, m_project.settings),
      m_compositor(static_cast<int>(m_project.settings.width), static_cast<int>(m_project.settings.height)),
      m_transitions(std::make_unique<TransitionRenderer>(m_project.settings)),
      m_overlays(makeOverlayStage(m_project, m_timeline, *m_context)),
      m_cache(
          m_project.slides.size(),
          [this](std::size_t index) { return m_preparer.prepare(m_project.slides.at(index)); },
          submitTo(*m_context)) {}

FrameRenderer::~FrameRenderer() = default;

void FrameRenderer::drawSlide(std::int64_t index, double progress, ImageF& out) {
    const std::shared_ptr<const PreparedSlide> slide = m_cache.get(index);
    m_compositor.image(*slide, m_project.slides[static_cast<std::size_t>(index)].motion, progress, out,
                       *m_context, m_scratch);
}

const ImageF& FrameRenderer::image(double t) {
    const std::optional<Timeline::FrameState> state = m_timeline.state(t);
    if (!state) {
        throw SlideEngineError::noImages();
    }
    const Timeline::FrameState::Slide* slide = state->asSlide();
    const Timeline::FrameState::Transition* transition = state->asTransition();
    const std::int64_t current = slide ? slide->index : transition->from;
    const CacheWindow window = cacheWindow(current, m_lookahead.load());
    m_cache.retain(window.keepFirst, window.keepLast);

    if (slide) {
        drawSlide(slide->index, slide->local, m_frame);
    } else {
        // Each side keeps moving with its own motion through the transition.
        drawSlide(transition->from, transition->fromLocal, m_from);
        drawSlide(transition->to, transition->toLocal, m_to);
        const std::optional<TransitionSpec>& spec =
            m_project.slides[static_cast<std::size_t>(transition->from)].transition;
        if (spec) {
            m_transitions->apply(*spec, m_from, m_to, transition->progress, m_frame, *m_context);
        } else {
            std::swap(m_frame, m_from);
        }
    }

    for (std::int64_t i = window.prefetchFirst; i <= window.prefetchLast; ++i) {
        m_cache.prefetch(i);
    }

    m_overlays->apply(m_frame, t);

    const RenderSettings& settings = m_project.settings;
    const double factor = wholeVideoFadeFactor(t, m_timeline.totalDuration(), settings.fadeInFromBlack,
                                               settings.fadeOutToBlack, settings.fps);
    if (factor < 1.0) {
        TransitionRenderer::brightness(m_frame, factor, m_frame, *m_context);
    }
    return m_frame;
}

bool FrameRenderer::drawInBands(double t, bool direct, const BandConvert& convert) {
    const std::optional<Timeline::FrameState> state = m_timeline.state(t);
    if (!state) {
        throw SlideEngineError::noImages();
    }
    const Timeline::FrameState::Slide* shown = state->asSlide();
    if (!shown || !m_overlays->prepareRows(t)) {
        return false;
    }
    const CacheWindow window = cacheWindow(shown->index, m_lookahead.load());
    m_cache.retain(window.keepFirst, window.keepLast);
    const std::shared_ptr<const PreparedSlide> slide = m_cache.get(shown->index);
    for (std::int64_t i = window.prefetchFirst; i <= window.prefetchLast; ++i) {
        m_cache.prefetch(i);
    }
    const MotionKind& motion = m_project.slides[static_cast<std::size_t>(shown->index)].motion;
    const RenderSettings& settings = m_project.settings;
    const double factor = wholeVideoFadeFactor(t, m_timeline.totalDuration(), settings.fadeInFromBlack,
                                               settings.fadeOutToBlack, settings.fps);
    const int width = static_cast<int>(settings.width);
    const int height = static_cast<int>(settings.height);
    const FramingPlan plan = m_compositor.plan(*slide, motion, shown->local);
    // The part of the frame that shows the opaque photo alone is sampled
    // straight into the conversion, without the float rows.
    std::optional<OpaqueScan> scan;
    if (direct) {
        const PixelRect inside = m_compositor.interior(*slide, plan);
        if (!inside.empty()) {
            scan.emplace(slide->main, SlideCompositor::photoTransform(plan), width, height, inside);
            if (scan->region().empty()) scan.reset();
        }
    }
    const PixelRect overlaid = m_overlays->rowsTouched(t);
    m_context->parallelFor((height + kBandRows - 1) / kBandRows, [&](int b0, int b1) {
        BandScratch& band = bandScratch();
        for (int b = b0; b < b1; ++b) {
            const int first = b * kBandRows;
            const int count = std::min(kBandRows, height - first);
            band.rows.resize(width, count);
            const FrameRows rows{band.rows, first, height};
            LinearPatch patch;
            // Overlays are drawn over the float rows, so their bands keep them whole.
            const bool underOverlay =
                !overlaid.empty() && overlaid.top < first + count && overlaid.bottom > first;
            if (scan && !underOverlay) {
                patch.rect = scan->region();
                patch.rect.top = std::max(patch.rect.top, first);
                patch.rect.bottom = std::min(patch.rect.bottom, first + count);
            }
            if (!patch.rect.empty()) {
                band.scanRows.reset();
                patch.factor = static_cast<float>(factor);
                patch.sample = [&](int row, std::uint16_t* out) { scan->row(row, out, band.scanRows); };
            }
            m_compositor.image(*slide, plan, rows, band.serial, band.scratch, patch.rect);
            m_overlays->applyRows(rows, t, band.serial);
            if (factor < 1.0) {
                TransitionRenderer::brightness(band.rows, factor, band.rows, band.serial);
            }
            convert(rows, band.serial, patch);
        }
    });
    return true;
}

void FrameRenderer::drawYCbCr(double t, const YCbCrPlanes& dst) {
    if (drawInBands(t, true, [&](const FrameRows& rows, ThreadPool& pool, const LinearPatch& patch) {
            toYCbCr420Bt709Fast(rows, dst, pool, patch);
        })) {
        return;
    }
    image(t); // into m_frame
    toYCbCr420Bt709Fast(FrameRows::whole(m_frame), dst, *m_context);
}

void FrameRenderer::drawOutputRgb8(double t, Image8& dst) {
    const int width = static_cast<int>(m_project.settings.width);
    const int height = static_cast<int>(m_project.settings.height);
    if (dst.width != width || dst.height != height) {
        dst = Image8(width, height);
    }
    if (drawInBands(t, false, [&](const FrameRows& rows, ThreadPool& pool, const LinearPatch&) {
            toOutputRgb8(rows, dst, pool);
        })) {
        return;
    }
    toOutputRgb8(image(t), dst, *m_context);
}

void FrameRenderer::writePng(double t, const std::string& path) {
    slideengine::writePng(image(t), path, *m_context);
}

} // namespace slideengine
