// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FrameRenderer.h"

#include "engine/SlideEngineError.h"
#include "engine/render/OverlayStage.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/WholeVideoFade.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionRenderer.h"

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

void FrameRenderer::writePng(double t, const std::string& path) {
    slideengine::writePng(image(t), path, *m_context);
}

} // namespace slideengine
