// SPDX-License-Identifier: GPL-3.0-or-later
// Draws every slide's text layers, with their entrance and exit, and the
// project's logo over composed frames. One per frame renderer; preview and
// export use the same code, and every size is a fraction of the frame, so a
// small preview shows the same layout as the export.
//
// Threading: apply() may run on several threads at once. Everything but the
// bitmap cache is fixed at construction; the cache has its own lock, and text
// is drawn outside it (through the rasteriser, which serialises its own Pango
// calls).
#pragma once

#include "engine/model/Project.h"
#include "engine/model/TextLayer.h"
#include "engine/model/Timeline.h"
#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"
#include "engine/render/overlay/TextAnimation.h"
#include "engine/render/overlay/TextBitmapCache.h"
#include "engine/render/overlay/TextRasterizer.h"

#include <memory>
#include <optional>
#include <vector>

namespace slideengine {

class ThreadPool;

class OverlayRenderer {
  public:
    // A drawable text layer with its time window.
    struct Active {
        TextLayer layer;
        TextWindow window;
        int characterCount = 0; // grapheme clusters of layer.text
    };

    // The logo as it is drawn on every frame: scaled, faded and placed once.
    struct PlacedLogo {
        ImageF image; // linear premultiplied
        int x = 0;    // lower-left corner in frame pixels, engine geometry
        int y = 0;
    };

    // Reads the logo file once; a logo that cannot be read, or whose buffers
    // would pass a bound set by the frame's size (a sliver scaled to a tall
    // height), is left out. Never throws.
    OverlayRenderer(const Project& project, const Timeline& timeline);
    ~OverlayRenderer();
    OverlayRenderer(const OverlayRenderer&) = delete;
    OverlayRenderer& operator=(const OverlayRenderer&) = delete;

    // Draws the layers active at t (seconds), later layers on top, then the
    // logo, over frame in place. A frame with nothing to draw is left untouched.
    // Never throws; a text bitmap that cannot be made is left out of this frame
    // and tried again on the next.
    void apply(ImageF& frame, double t, ThreadPool& pool) const;
    // The same for the rows of the frame frame holds: the same pixels there.
    void apply(const FrameRows& frame, double t, ThreadPool& pool) const;

    // True when the overlays at t can be drawn a band of rows at a time
    // without repeating work per band (no blurred text shows); makes the
    // text bitmaps of t first, so that bands only copy them.
    bool prepareRows(double t) const;

    // The frame rows (top-down, [first, end)) that the overlays at t may
    // touch; first >= end when they touch none. Call after prepareRows(t).
    PixelRect rowsTouched(double t) const;

    // True when no frame will ever be touched: no drawable layer and no logo.
    bool isEmpty() const { return m_actives.empty() && !m_logo; }

    int frameWidth() const { return m_width; }
    int frameHeight() const { return m_height; }
    const std::vector<Active>& actives() const { return m_actives; }
    const std::optional<PlacedLogo>& logo() const { return m_logo; }
    const TextBitmapCache& cache() const { return m_cache; }

    // The cached bitmap of a layer with visibleCount characters shown, drawn on
    // a miss. Null when it cannot be made.
    std::shared_ptr<const TextBitmap> textImage(const TextLayer& layer, int visibleCount) const;

    // Lower-left corner, in frame pixels, where a w x h text bitmap of a layer
    // with this anchor rests once its entrance is over.
    struct Position {
        int x = 0;
        int y = 0;
    };
    Position textHomePosition(OverlayAnchor anchor, int w, int h) const;

  private:
    // The transform and bitmap of a text layer in a state; no bitmap when nothing is drawn.
    std::shared_ptr<const TextBitmap> placeText(const Active& active, const TextFrameState& state,
                                                AffineTransform& transform) const;
    void drawText(const Active& active, const TextFrameState& state, const FrameRows& frame,
                  ThreadPool& pool) const;

    int m_width = 0;
    int m_height = 0;
    std::vector<Active> m_actives;
    std::optional<PlacedLogo> m_logo;
    std::unique_ptr<TextRasterizer> m_rasterizer;
    mutable TextBitmapCache m_cache;
};

} // namespace slideengine
