// SPDX-License-Identifier: GPL-3.0-or-later
// Separable Gaussian blur of a linear premultiplied image, output the same size
// as the input.
//
// Small sigmas are convolved directly (kernel radius ceil(3 sigma)). From sigma
// 5 on, the image is box-reduced by a power of two f (sigma / f stays >= 2.5),
// blurred there with the remaining sigma, and bilinearly expanded: on hard-edged
// content the result stays within 0.6 % of full scale of the exact convolution
// (the tests hold it to that), at a small fraction of the cost.
#pragma once

#include <vector>

#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;
enum class EdgeMode;

// Reusable buffers, so that a blur per frame allocates nothing once warm.
struct BlurScratch {
    ImageF reduced;
    ImageF blurred;
    ImageF pass;
    std::vector<float> kernel;
};

// dst = src blurred with sigma (pixels). EdgeMode::clamp extends the edge pixels;
// EdgeMode::transparent treats outside as transparent (pad the source first to
// keep what spreads past its edges). sigma <= 0 copies. dst must not be src.
void gaussianBlur(const ImageF& src, ImageF& dst, double sigma, EdgeMode edge, ThreadPool& pool,
                  BlurScratch& scratch);
void gaussianBlur(const ImageF& src, ImageF& dst, double sigma, EdgeMode edge, ThreadPool& pool);

// The blur of the cross-fade (1 - t) A + t B, which equals the cross-fade of
// the two blurs since both are linear: one blur instead of two.
void gaussianBlurDissolve(const ImageF& a, const ImageF& b, float t, ImageF& dst, double sigma, EdgeMode edge,
                          ThreadPool& pool, BlurScratch& scratch);

// gaussianBlurDissolve drawn some rows at a time: prepare() does the part that
// needs the whole image once (the reduced blur, for large sigmas), rows() then
// gives any rows of the same result, from several threads at once. a and b
// must outlive the rows drawn.
class BlurDissolveRows {
  public:
    void prepare(const ImageF& a, const ImageF& b, float t, double sigma, EdgeMode edge, ThreadPool& pool);
    // Rows [first, first + count) of the result into dst from row dstRow on (dst
    // has a's width). scratch: the caller's, one per thread.
    void rows(int first, int count, ImageF& dst, int dstRow, ImageF& scratch) const;

  private:
    const ImageF* m_a = nullptr;
    const ImageF* m_b = nullptr;
    float m_t = 0;
    double m_sigma = 0;
    bool m_clamp = false;
    int m_f = 1;
    int m_margin = 0;
    BlurScratch m_scratch; // the reduced image and its blur
    std::vector<float> m_kernel;
    std::vector<int> m_x0;
    std::vector<float> m_fx;
};

} // namespace slideengine
