// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/OverlayStage.h"

#include "engine/render/overlay/OverlayRenderer.h"

namespace slideengine {

namespace {

// Forwards the overlay step of the frame renderer to one OverlayRenderer, which serves both whole
// frames and bands of rows. Whole frames are drawn with the pool given at construction.
class TextAndLogoStage final : public OverlayStage {
  public:
    TextAndLogoStage(const Project& project, const Timeline& timeline, ThreadPool& pool)
        : m_renderer(project, timeline), m_pool(pool) {}

    void apply(ImageF& frame, double t) override { m_renderer.apply(frame, t, m_pool); }
    bool prepareRows(double t) override { return m_renderer.prepareRows(t); }
    // Takes the band's own pool instead of m_pool, since several bands may be in here at once on
    // different threads.
    void applyRows(const FrameRows& frame, double t, ThreadPool& pool) override {
        m_renderer.apply(frame, t, pool);
    }
    PixelRect rowsTouched(double t) override { return m_renderer.rowsTouched(t); }

  private:
    OverlayRenderer m_renderer;
    ThreadPool& m_pool;
};

} // namespace

std::unique_ptr<OverlayStage> makeOverlayStage(const Project& project, const Timeline& timeline,
                                               ThreadPool& pool) {
    return std::make_unique<TextAndLogoStage>(project, timeline, pool);
}

} // namespace slideengine
