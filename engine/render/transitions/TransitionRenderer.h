// SPDX-License-Identifier: GPL-3.0-or-later
// Draws one frame of the change from one framed slide to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "engine/model/TransitionSpec.h"
#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;
struct RenderSettings;

// Built once per frame renderer. apply() keeps scratch buffers between frames,
// so one renderer serves one frame thread at a time.
class TransitionRenderer {
  public:
    // Only the width and height are used.
    explicit TransitionRenderer(const RenderSettings& settings);
    TransitionRenderer(int width, int height);

    // out (resized to the frame) = the frame of the transition at progress p from
    // a to b, composited over black. a and b are framed slides of the frame size
    // (others are cut to the frame at the origin). p <= 0 gives exactly a over
    // black, p >= 1 exactly b; NaN counts as 0. The spec's duration is not used.
    // out must not be a or b.
    void apply(const TransitionSpec& spec, const ImageF& a, const ImageF& b, double progress, ImageF& out,
               ThreadPool& pool);
    void apply(TransitionKind kind, std::uint32_t variant, const ImageF& a, const ImageF& b, double progress,
               ImageF& out, ThreadPool& pool);

    // A frame of a kind whose every output row is made from the same row of the
    // two sides alone: out = (wa a + wb b) over black, a side of weight 0 not
    // read at all. Empty for the other kinds. apply() draws these the same way.
    struct RowMix {
        float wa = 0;
        float wb = 0;
        bool readsA() const { return wa != 0.0f; }
        bool readsB() const { return wb != 0.0f; }
    };
    std::optional<RowMix> rowMix(TransitionKind kind, double progress) const;
    // out[0, 4 pixels) = the mix of a and b there (a side the mix does not read may be null).
    static void mixRow(const RowMix& mix, const float* a, const float* b, float* out, std::size_t pixels);

    // The moving kinds (push, slide, zoom cross-fade) and the blurred dissolve
    // drawn from whole sides a band of rows at a time: prepareRows() once per
    // frame (false for the other kinds and for a frame rowMix draws: nothing
    // is prepared then), then applyRows()
    // for any rows, from several threads at once, each with a pool of its own.
    // The same pixels as apply(); a and b are of the frame size and outlive the
    // rows drawn.
    static bool drawsRowsFromWholeSides(TransitionKind kind);
    bool prepareRows(TransitionKind kind, const ImageF& a, const ImageF& b, double progress,
                     ThreadPool& pool);
    // scratch: the caller's, one per thread.
    void applyRows(TransitionKind kind, const ImageF& a, const ImageF& b, double progress, FrameRows out,
                   ThreadPool& pool, ImageF& scratch) const;

    // Frees the blur's buffers kept from frame to frame.
    void releaseScratch();

    // dst = image with red, green and blue times x (alpha kept). dst may be image.
    static void brightness(const ImageF& image, double x, ImageF& dst, ThreadPool& pool);
    // dst = image with alpha times a (premultiplied: every channel times a). dst may be image.
    static void withAlpha(const ImageF& image, double a, ImageF& dst, ThreadPool& pool);

    RectD frame() const { return {0, 0, double(m_width), double(m_height)}; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    // min(width, height) / 1080: pixel constants of the effects are multiplied by it.
    double unit() const { return m_unit; }
    // A faint white glow towards the upper left that lights page curls and ripples.
    const ImageF& shading() const;

    // The angle (radians, y up) a variant selects for the kinds that take one.
    static double swipeAngle(std::uint32_t variant);
    static double barsAngle(std::uint32_t variant);
    static double copyMachineAngle(std::uint32_t variant);
    static double modAngle(std::uint32_t variant);
    static double curlAngle(std::uint32_t variant);
    // The blur of blurDissolve at raw progress p: sin(pi p) 0.02 W.
    double blurDissolveSigma(double progress) const;

  private:
    int m_width = 0;
    int m_height = 0;
    double m_unit = 1;
    mutable ImageF m_shading; // made by the first shading(); one thread at a time, like apply
    ImageF m_inputA;          // inputs not of the frame size, cut to it
    ImageF m_inputB;
    BlurScratch m_blur;
    BlurDissolveRows m_blurRows;
};

} // namespace slideengine
