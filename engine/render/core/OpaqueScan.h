// SPDX-License-Identifier: GPL-3.0-or-later
// Sampling an opaque 8-bit sRGB image under a scale and translation (a slide's
// camera motion) straight into rows of 15-bit linear light, for the pixels the
// image covers fully: no float frame, each source row decoded once through a
// table and interpolated in fixed point. The same bilinear sampling as
// drawTransformed, within rounding.
//
// Threads: a scan is fixed once made and may be read from several threads at
// once; each thread brings its own ScanRows.
#pragma once

#include "engine/render/core/Geometry.h"
#include "engine/render/core/Image.h"

#include <cstdint>
#include <vector>

namespace slideengine {

// Linear light in [0, 1] as 0..kLinear15One: the fixed-point form of a scan.
inline constexpr int kLinear15One = 32767;

// 256-entry table: 8-bit sRGB code -> 15-bit linear value.
const std::uint16_t* srgbToLinear15Table();

// The two decoded source rows a thread keeps while it scans rows in order.
class ScanRows {
  public:
    // Forgets what is held: the next scan may read another image.
    void reset() { m_y[0] = m_y[1] = -1; }

  private:
    friend class OpaqueScan;
    int m_y[2] = {-1, -1};
    std::vector<std::uint16_t> m_texels[2];
    std::vector<std::uint16_t> m_mixed; // the two rows mixed for the row being sampled
};

class OpaqueScan {
  public:
    // src (opaque; its extent (0, 0, w, h) in engine geometry) drawn by
    // srcToDst, which must have no rotation or shear, into a frame of
    // frameWidth x frameHeight. wanted is shrunk to the pixels whose four
    // texels all lie inside src; region() says what is left.
    OpaqueScan(const Image8& src, const AffineTransform& srcToDst, int frameWidth, int frameHeight,
               PixelRect wanted);

    const PixelRect& region() const { return m_region; }

    // Frame row `row` (inside region()) over the region's columns: 15-bit linear
    // premultiplied RGBA, pixel x of the frame at out[4 * (x - region().left)].
    void row(int row, std::uint16_t* out, ScanRows& rows) const;

  private:
    const std::uint16_t* decoded(int y, int keep, ScanRows& rows) const;

    const Image8* m_src = nullptr;
    PixelRect m_region;
    double m_rowStep = 0; // source row = m_rowStep * frame row + m_rowOffset
    double m_rowOffset = 0;
    std::vector<int> m_x0;          // left texel of each column of the region
    std::vector<std::int16_t> m_wx; // weight of the right texel, Q15, four times per column
    int m_spanLo = 0, m_spanHi = 0; // the source columns the region reads
};

} // namespace slideengine
