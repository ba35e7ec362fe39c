// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the video of one project at any time: the slide or transition that
// shows, the overlays, and the fade in from and out to black. Keeps a few
// slides ahead of the playhead prepared in the background.
//
// Threads: image() is driven by one thread at a time (the export's frame
// thread, or the preview's render worker) and takes no lock itself. Slide
// preparations run as tasks on the context's thread pool; the frame thread
// only waits for one when the slide it must draw is not ready yet. The
// lookahead may be set from any thread; it takes effect at the next frame.
#pragma once

#include "engine/model/Project.h"
#include "engine/model/Timeline.h"
#include "engine/render/SlideAssetCache.h"
#include "engine/render/SlideCompositor.h"
#include "engine/render/SlidePreparer.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace slideengine {

class OverlayStage;
class ThreadPool;
class TransitionRenderer;

class FrameRenderer {
  public:
    // context: the pool that draws and prepares; absent, a new one from makeContext().
    explicit FrameRenderer(Project project, std::shared_ptr<ThreadPool> context = nullptr);
    // Waits for the slide preparations still running for this renderer.
    ~FrameRenderer();
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // A pool with one thread per hardware thread.
    static std::shared_ptr<ThreadPool> makeContext();

    // The frame at time t (seconds): output size, linear light, premultiplied,
    // opaque. The reference stays valid, and the buffer is reused, until the next
    // call. Throws SlideEngineError::noImages for a project without slides, or the
    // preparation error of a slide that shows (the same error for every frame
    // that shows it while it stays in the cache's window).
    const ImageF& image(double t);

    // The frame at time t as the encoder takes it: toYCbCr420Bt709Fast of
    // image(t). A slide shown on its own (with its motion, resting or moving
    // overlays and the whole-video fade) is drawn a band of rows at a time
    // straight into the planes, each band framed, overlaid and converted while
    // it is in the cache; so are transitions, from bands of both sides or, for
    // those that read other rows, from both sides drawn whole (the remaining
    // filter kinds draw the whole frame first). Throws what image(t) throws.
    void drawYCbCr(double t, const YCbCrPlanes& dst);
    // The frame at time t as the preview shows it: toOutputRgb8 of image(t),
    // drawn the same way, the photo's inside through the same fixed-point
    // scan (so within rounding of image(t), two levels at most). dst is resized.
    void drawOutputRgb8(double t, Image8& dst);

    // Writes the frame at time t as an sRGB PNG (for debugging and test evidence).
    void writePng(double t, const std::string& path);

    // (0, 0, W, H).
    RectD frameRect() const { return m_compositor.frame(); }

    // How many slides after the current one are prepared ahead; 2 unless set.
    // 0 or negative behaves as 1.
    std::int64_t lookahead() const { return m_lookahead.load(); }
    void setLookahead(std::int64_t value) { m_lookahead.store(value); }

    const Project& project() const { return m_project; }
    const Timeline& timeline() const { return m_timeline; }
    ThreadPool& context() { return *m_context; }

  private:
    // scanned: the opaque photo's inside sampled in fixed point (a transition's
    // sides; image() of a slide on its own stays the float picture).
    void drawSlide(std::int64_t index, double progress, ImageF& out, bool scanned);
    // Draws the frame at t band by band, handing each to convert(rows, pool,
    // patch); false when the frame at t is not a slide on its own (nothing is
    // drawn). direct: the part showing the opaque photo alone is left out of
    // the rows and handed over as a patch that samples the photo itself.
    using BandConvert = std::function<void(const FrameRows&, ThreadPool&, const LinearPatch&)>;
    bool drawInBands(double t, bool direct, const BandConvert& convert);
    // The same for a transition whose rows each come from the same rows of its
    // two sides (TransitionRenderer::rowMix): both sides, the mix, overlays,
    // fade and conversion a band at a time. False for any other frame.
    bool drawTransitionInBands(double t, const BandConvert& convert);
    // Frees the whole-frame buffers (about 130 MB at 1080p) once a frame is
    // drawn without them: a slide's preparation, which starts as a transition
    // ends, then does not come on top of them.
    void releaseWholeFrames();

    std::shared_ptr<ThreadPool> m_context; // first: outlives everything that uses it
    Project m_project;
    Timeline m_timeline;
    SlidePreparer m_preparer;
    SlideCompositor m_compositor;
    std::unique_ptr<TransitionRenderer> m_transitions;
    std::unique_ptr<OverlayStage> m_overlays;
    std::atomic<std::int64_t> m_lookahead{2};
    // Frame buffers, reused from frame to frame: the result, a transition's two sides, framing scratch.
    ImageF m_frame;
    ImageF m_from;
    ImageF m_to;
    ImageF m_scratch;
    SlideAssetCache m_cache; // last: destroyed first, after its work in flight is done
};

} // namespace slideengine
