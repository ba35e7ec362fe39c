// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/FrameRenderer.h"

#include "engine/SlideEngineError.h"
#include "engine/render/OverlayStage.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/WholeVideoFade.h"
#include "engine/render/core/OpaqueScan.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/transitions/TransitionRenderer.h"

#include <immintrin.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
    // One per scanned piece: the photo and the backdrop's four sides.
    ScanRows scanRows[5];
    ThreadPool serial{1};
    // A transition's second side (the first is in rows), and a scanned row.
    ImageF otherSide;
    std::vector<std::uint16_t> line;
};

BandScratch& bandScratch() {
    thread_local BandScratch scratch;
    return scratch;
}

// Calls fn(band, first, count) for every band of rows of a frame, spread over
// the pool; each thread draws with its own scratch, whose decoded source rows
// stay valid from band to band of this frame.
template <typename Fn> void forEachBand(ThreadPool& pool, int height, Fn&& fn) {
    pool.parallelFor((height + kBandRows - 1) / kBandRows, [&](int b0, int b1) {
        BandScratch& band = bandScratch();
        for (ScanRows& rowsOfScan : band.scanRows)
            rowsOfScan.reset();
        for (int b = b0; b < b1; ++b) {
            const int first = b * kBandRows;
            fn(band, first, std::min(kBandRows, height - first));
        }
    });
}

// 15-bit linear rows to float, as a transition's scanned sides hold them.
void linear15ToFloat(const std::uint16_t* s, float* d, std::size_t count) {
    constexpr float kToFloat = 1.0f / kLinear15One;
    const __m128 k = _mm_set1_ps(kToFloat);
    const __m128i zero = _mm_setzero_si128();
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        _mm_storeu_ps(d + i, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)), k));
        _mm_storeu_ps(d + i + 4, _mm_mul_ps(_mm_cvtepi32_ps(_mm_unpackhi_epi16(v, zero)), k));
    }
    for (; i < count; ++i)
        d[i] = float(s[i]) * kToFloat;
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

void FrameRenderer::drawSlide(std::int64_t index, double progress, ImageF& out, bool scanned) {
    const std::shared_ptr<const PreparedSlide> slide = m_cache.get(index);
    const MotionKind& motion = m_project.slides[static_cast<std::size_t>(index)].motion;
    if (!scanned) {
        m_compositor.image(*slide, motion, progress, out, *m_context, m_scratch);
        return;
    }
    // The part showing the opaque photo alone comes from the fixed-point scan,
    // about twice as fast as the float warp, the rest as usual.
    const int width = static_cast<int>(m_project.settings.width);
    const int height = static_cast<int>(m_project.settings.height);
    const FramingPlan plan = m_compositor.plan(*slide, motion, progress);
    out.resize(width, height);
    const PixelRect inside = m_compositor.interior(*slide, plan);
    std::optional<OpaqueScan> scan;
    if (!inside.empty())
        scan.emplace(slide->main, SlideCompositor::photoTransform(plan), width, height, inside);
    const PixelRect skip = scan ? scan->region() : PixelRect{};
    m_compositor.image(*slide, plan, FrameRows::whole(out), *m_context, m_scratch, skip);
    if (skip.empty()) return;
    m_context->parallelFor(
        skip.bottom - skip.top,
        [&](int r0, int r1) {
            thread_local ScanRows rows;
            thread_local std::vector<std::uint16_t> line;
            rows.reset();
            line.resize(4 * static_cast<std::size_t>(skip.right - skip.left));
            for (int r = skip.top + r0; r < skip.top + r1; ++r) {
                scan->row(r, line.data(), rows);
                linear15ToFloat(line.data(), out.row(r) + 4 * skip.left, line.size());
            }
        },
        8);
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
        drawSlide(slide->index, slide->local, m_frame, false);
    } else {
        // Each side keeps moving with its own motion through the transition.
        drawSlide(transition->from, transition->fromLocal, m_from, true);
        drawSlide(transition->to, transition->toLocal, m_to, true);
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
    // The parts of the frame that show the opaque photo alone, or the opaque
    // backdrop under the photo's shadow, are sampled straight into the
    // conversion, without the float rows; those draw only a ring about the
    // photo's edge.
    struct Scanned {
        OpaqueScan scan;
        bool shadowed;
    };
    std::vector<Scanned> scans;
    PixelRect ring;
    std::vector<float> shadowX, shadowY;
    int shadowFirst = 0, shadowEnd = 0;
    if (direct) {
        const PixelRect inside = m_compositor.interior(*slide, plan);
        if (!inside.empty()) {
            scans.push_back(
                {OpaqueScan(slide->main, SlideCompositor::photoTransform(plan), width, height, inside),
                 false});
        }
        if (!inside.empty() && plan.shadow && plan.backdrop) {
            // Pixels the photo's bilinear footprint cannot reach, two to spare.
            ring = {std::max(0, static_cast<int>(std::floor(plan.main.tx)) - 2),
                    std::min(width, static_cast<int>(std::ceil(plan.main.tx + plan.mainWidth)) + 2),
                    std::max(0, height - static_cast<int>(std::ceil(plan.main.ty + plan.mainHeight)) - 2),
                    std::min(height, height - static_cast<int>(std::floor(plan.main.ty)) + 2)};
            const AffineTransform backdrop{
                plan.backdrop->scale, 0, 0, plan.backdrop->scale, plan.backdrop->tx, plan.backdrop->ty};
            const PixelRect sides[] = {
                {0, width, 0, ring.top},
                {0, width, ring.bottom, height},
                {0, ring.left, ring.top, ring.bottom},
                {ring.right, width, ring.top, ring.bottom},
            };
            for (const PixelRect& side : sides) {
                if (side.empty()) continue;
                scans.push_back({OpaqueScan(*slide->background, backdrop, width, height, side), true});
                const PixelRect& got = scans.back().scan.region();
                // The ring alone is drawn only when the sides are scanned whole.
                if (got.left != side.left || got.right != side.right || got.top != side.top ||
                    got.bottom != side.bottom) {
                    ring = {};
                }
            }
            blurredInterval(plan.shadow->x, plan.shadow->maxX(), plan.shadowSigma, width, shadowX);
            // The columns the shadow darkens at all.
            while (shadowFirst < width && !(shadowX[shadowFirst] > 1e-7f))
                ++shadowFirst;
            shadowEnd = width;
            while (shadowEnd > shadowFirst && !(shadowX[shadowEnd - 1] > 1e-7f))
                --shadowEnd;
            blurredInterval(plan.shadow->y, plan.shadow->maxY(), plan.shadowSigma, height, shadowY);
        }
        std::erase_if(scans, [](const Scanned& s) { return s.scan.region().empty(); });
    }
    const PixelRect overlaid = m_overlays->rowsTouched(t);
    forEachBand(*m_context, height, [&](BandScratch& band, int first, int count) {
        band.rows.resize(width, count);
        const FrameRows rows{band.rows, first, height};
        LinearPatch patch;
        patch.factor = static_cast<float>(factor);
        PixelRect skip;
        // Overlays are drawn over the float rows, so their bands keep them whole.
        const bool underOverlay =
            !overlaid.empty() && overlaid.top < first + count && overlaid.bottom > first;
        for (std::size_t i = 0; i < scans.size() && !underOverlay; ++i) {
            PixelRect rect = scans[i].scan.region();
            rect.top = std::max(rect.top, first);
            rect.bottom = std::min(rect.bottom, first + count);
            if (rect.empty()) continue;
            // Bound to the objects themselves: the pieces are sampled after this loop.
            ScanRows* rowsOfScan = &band.scanRows[i];
            const OpaqueScan* scan = &scans[i].scan;
            if (!scans[i].shadowed) {
                skip = rect;
                patch.pieces.push_back({rect, [scan, rowsOfScan](int row, std::uint16_t* out) {
                                            scan->row(row, out, *rowsOfScan);
                                        }});
                continue;
            }
            patch.pieces.push_back(
                {rect, [&, scan, rowsOfScan, rect](int row, std::uint16_t* out) {
                     scan->row(row, out, *rowsOfScan);
                     // Darkened by the shadow: black at its alpha, over the backdrop.
                     const float wy = shadowY[height - 1 - row] * float(kFitShadowAlpha);
                     if (!(wy > 1e-7f)) return;
                     const __m128 one = _mm_set1_ps(1.0f), half = _mm_set1_ps(0.5f);
                     const __m128i zero = _mm_setzero_si128();
                     const float* darken = shadowX.data();
                     for (int x = std::max(rect.left, shadowFirst); x < std::min(rect.right, shadowEnd);
                          ++x) {
                         // Colour times keep, alpha times one, rounded.
                         const __m128 keep = _mm_blend_ps(_mm_set1_ps(1.0f - darken[x] * wy), one, 8);
                         __m128i* p = reinterpret_cast<__m128i*>(out + 4 * (x - rect.left));
                         const __m128 v = _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_loadl_epi64(p), zero));
                         const __m128i k = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(v, keep), half));
                         _mm_storel_epi64(p, _mm_packus_epi32(k, k));
                     }
                 }});
        }
        const bool aroundOnly = !underOverlay && !ring.empty();
        m_compositor.image(*slide, plan, rows, band.serial, band.scratch, skip,
                           aroundOnly ? ring : PixelRect{});
        m_overlays->applyRows(rows, t, band.serial);
        if (factor < 1.0) {
            TransitionRenderer::brightness(band.rows, factor, band.rows, band.serial);
        }
        convert(rows, band.serial, patch);
    });
    return true;
}

bool FrameRenderer::drawTransitionInBands(double t, const BandConvert& convert) {
    const std::optional<Timeline::FrameState> state = m_timeline.state(t);
    if (!state) {
        throw SlideEngineError::noImages();
    }
    const Timeline::FrameState::Transition* shown = state->asTransition();
    if (!shown) return false;
    const std::optional<TransitionSpec>& spec =
        m_project.slides[static_cast<std::size_t>(shown->from)].transition;
    if (!spec) return false;
    const std::optional<TransitionRenderer::RowMix> mix = m_transitions->rowMix(spec->kind, shown->progress);
    if (!mix && !TransitionRenderer::drawsRowsFromWholeSides(spec->kind)) return false;
    if (!m_overlays->prepareRows(t)) return false;

    const CacheWindow window = cacheWindow(shown->from, m_lookahead.load());
    m_cache.retain(window.keepFirst, window.keepLast);
    const int width = static_cast<int>(m_project.settings.width);
    const int height = static_cast<int>(m_project.settings.height);
    // A side the mix gives no weight is neither waited for nor drawn.
    struct Side {
        std::shared_ptr<const PreparedSlide> slide;
        FramingPlan plan;
        std::optional<OpaqueScan> scan;
    };
    Side sides[2];
    const bool drawn[2] = {!mix || mix->readsA(), !mix || mix->readsB()};
    const std::int64_t indices[2] = {shown->from, shown->to};
    const double locals[2] = {shown->fromLocal, shown->toLocal};
    for (int i = 0; i < 2; ++i) {
        if (!drawn[i]) continue;
        Side& side = sides[i];
        side.slide = m_cache.get(indices[i]);
        const MotionKind& motion = m_project.slides[static_cast<std::size_t>(indices[i])].motion;
        side.plan = m_compositor.plan(*side.slide, motion, locals[i]);
        // The opaque photo's inside from the fixed-point scan, as drawSlide does.
        const PixelRect inside = m_compositor.interior(*side.slide, side.plan);
        if (!inside.empty())
            side.scan.emplace(side.slide->main, SlideCompositor::photoTransform(side.plan), width, height,
                              inside);
    }
    // Side i's rows [first, first + count) into the band's rows for it: the
    // compositor's band with the scanned inside, as drawSlide draws them.
    const auto drawSide = [&](BandScratch& band, int i, int first, int count) {
        const Side& side = sides[i];
        ImageF& rows = i == 0 ? band.rows : band.otherSide;
        rows.resize(width, count);
        PixelRect skip = side.scan ? side.scan->region() : PixelRect{};
        skip.top = std::max(skip.top, first);
        skip.bottom = std::min(skip.bottom, first + count);
        if (skip.empty()) skip = {};
        m_compositor.image(*side.slide, side.plan, FrameRows{rows, first, height}, band.serial, band.scratch,
                           skip);
        if (skip.empty()) return;
        band.line.resize(4 * static_cast<std::size_t>(skip.right - skip.left));
        for (int r = skip.top; r < skip.bottom; ++r) {
            side.scan->row(r, band.line.data(), band.scanRows[i]);
            linear15ToFloat(band.line.data(), rows.row(r - first) + 4 * skip.left, band.line.size());
        }
    };
    if (!mix) {
        // The moving kinds read other rows of the sides: both are drawn whole
        // first, in one pass of bands.
        m_from.resize(width, height);
        m_to.resize(width, height);
        forEachBand(*m_context, height, [&](BandScratch& band, int first, int count) {
            for (int i = 0; i < 2; ++i) {
                drawSide(band, i, first, count);
                const ImageF& rows = i == 0 ? band.rows : band.otherSide;
                std::copy(rows.pixels.begin(), rows.pixels.end(), (i == 0 ? m_from : m_to).row(first));
            }
        });
    }
    for (std::int64_t i = window.prefetchFirst; i <= window.prefetchLast; ++i) {
        m_cache.prefetch(i);
    }
    if (!mix && !m_transitions->prepareRows(spec->kind, m_from, m_to, shown->progress, *m_context)) {
        // Not reached: every kind drawn from whole sides prepares when no row mix draws it.
        return false;
    }
    const RenderSettings& settings = m_project.settings;
    const double factor = wholeVideoFadeFactor(t, m_timeline.totalDuration(), settings.fadeInFromBlack,
                                               settings.fadeOutToBlack, settings.fps);
    forEachBand(*m_context, height, [&](BandScratch& band, int first, int count) {
        for (int i = 0; i < 2 && mix; ++i) {
            if (drawn[i]) drawSide(band, i, first, count);
        }
        // The mix goes into the first side's rows, which it reads pixel by pixel before writing.
        ImageF& out = band.rows;
        out.resize(width, count);
        if (mix) {
            TransitionRenderer::mixRow(*mix, band.rows.pixels.data(), band.otherSide.pixels.data(),
                                       out.pixels.data(), static_cast<std::size_t>(width) * count);
        } else {
            m_transitions->applyRows(spec->kind, m_from, m_to, shown->progress, FrameRows{out, first, height},
                                     band.serial, band.scratch);
        }
        const FrameRows rows{out, first, height};
        m_overlays->applyRows(rows, t, band.serial);
        if (factor < 1.0) {
            TransitionRenderer::brightness(out, factor, out, band.serial);
        }
        convert(rows, band.serial, LinearPatch{});
        // The blur's taller scratch is not kept on every thread between frames.
        if (band.scratch.pixels.size() > band.rows.pixels.size()) band.scratch = ImageF();
    });
    return true;
}

void FrameRenderer::releaseWholeFrames() {
    m_frame = ImageF();
    m_from = ImageF();
    m_to = ImageF();
    m_scratch = ImageF();
    m_transitions->releaseScratch();
}

void FrameRenderer::drawYCbCr(double t, const YCbCrPlanes& dst) {
    const auto convert = [&](const FrameRows& rows, ThreadPool& pool, const LinearPatch& patch) {
        toYCbCr420Bt709Fast(rows, dst, pool, patch);
    };
    if (drawInBands(t, true, convert)) {
        releaseWholeFrames();
        return;
    }
    if (drawTransitionInBands(t, convert)) return;
    image(t); // into m_frame
    toYCbCr420Bt709Fast(FrameRows::whole(m_frame), dst, *m_context);
}

void FrameRenderer::drawOutputRgb8(double t, Image8& dst) {
    const int width = static_cast<int>(m_project.settings.width);
    const int height = static_cast<int>(m_project.settings.height);
    if (dst.width != width || dst.height != height) {
        dst = Image8(width, height);
    }
    const auto convert = [&](const FrameRows& rows, ThreadPool& pool, const LinearPatch& patch) {
        toOutputRgb8(rows, dst, pool, patch);
    };
    if (drawInBands(t, true, convert)) {
        releaseWholeFrames();
        return;
    }
    if (drawTransitionInBands(t, convert)) return;
    toOutputRgb8(image(t), dst, *m_context);
}

void FrameRenderer::writePng(double t, const std::string& path) {
    slideengine::writePng(image(t), path, *m_context);
}

} // namespace slideengine
