// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/OpaqueScan.h"

#include "engine/render/core/ColorConvert.h"

#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace slideengine {

namespace {

struct Linear15Table {
    std::array<std::uint16_t, 256> values{};
    Linear15Table() {
        for (int k = 0; k < 256; ++k)
            values[k] = static_cast<std::uint16_t>(std::lround(srgbToLinear(k / 255.0f) * kLinear15One));
    }
};

std::int16_t q15(double weight) {
    return static_cast<std::int16_t>(std::clamp<long>(std::lround(weight * kLinear15One), 0, kLinear15One));
}

} // namespace

const std::uint16_t* srgbToLinear15Table() {
    static const Linear15Table table;
    return table.values.data();
}

OpaqueScan::OpaqueScan(const Image8& src, const AffineTransform& srcToDst, int frameWidth, int frameHeight,
                       PixelRect wanted)
    : m_src(&src) {
    wanted.left = std::max(wanted.left, 0);
    wanted.top = std::max(wanted.top, 0);
    wanted.right = std::min(wanted.right, frameWidth);
    wanted.bottom = std::min(wanted.bottom, frameHeight);
    const bool axisAligned = srcToDst.b == 0 && srcToDst.c == 0 && srcToDst.a > 0 && srcToDst.d > 0;
    if (!axisAligned || src.width < 2 || src.height < 2 || wanted.empty()) return;
    // The warp's inverse map from (column, top row) to source pixel centres.
    const AffineTransform inv = srcToDst.inverted();
    const double ax = inv.a;
    const double cx = inv.a * 0.5 + inv.tx - 0.5;
    m_rowStep = inv.d;
    m_rowOffset = src.height - 0.5 - (inv.d * (frameHeight - 0.5) + inv.ty);
    auto columnInside = [&](int x) {
        const double x0 = std::floor(ax * x + cx);
        return x0 >= 0 && x0 + 1 < src.width;
    };
    auto rowInside = [&](int r) {
        const double y0 = std::floor(m_rowStep * r + m_rowOffset);
        return y0 >= 0 && y0 + 1 < src.height;
    };
    // The map is monotonic, so the pixels inside form one run in each direction.
    while (wanted.left < wanted.right && !columnInside(wanted.left))
        ++wanted.left;
    while (wanted.left < wanted.right && !columnInside(wanted.right - 1))
        --wanted.right;
    while (wanted.top < wanted.bottom && !rowInside(wanted.top))
        ++wanted.top;
    while (wanted.top < wanted.bottom && !rowInside(wanted.bottom - 1))
        --wanted.bottom;
    if (wanted.empty()) return;
    m_region = wanted;
    m_x0.resize(static_cast<std::size_t>(wanted.right - wanted.left));
    m_wx.resize(4 * m_x0.size());
    for (int x = wanted.left; x < wanted.right; ++x) {
        const double sx = ax * x + cx;
        const double f0 = std::floor(sx);
        m_x0[x - wanted.left] = static_cast<int>(f0);
        std::fill_n(m_wx.begin() + 4 * (x - wanted.left), 4, q15(sx - f0));
    }
    m_spanLo = m_x0.front();
    m_spanHi = m_x0.back() + 1;
}

const std::uint16_t* OpaqueScan::decoded(int y, int keep, ScanRows& rows) const {
    for (int i = 0; i < 2; ++i)
        if (rows.m_y[i] == y) return rows.m_texels[i].data();
    const int slot = rows.m_y[0] == keep ? 1 : 0;
    std::vector<std::uint16_t>& texels = rows.m_texels[slot];
    // One texel to spare: the rows are mixed two texels at a time.
    texels.resize(4 * static_cast<std::size_t>(m_src->width) + 4);
    const std::uint16_t* lut = srgbToLinear15Table();
    const std::uint8_t* s = m_src->row(y);
    std::uint16_t* d = texels.data();
    // Locals: the stores below may alias anything, members would be read again each time.
    const int spanLo = m_spanLo, spanHi = m_spanHi;
    for (int x = spanLo; x <= spanHi; ++x) {
        const std::uint8_t* p = s + 4 * x;
        // Opaque: alpha is one.
        const std::uint64_t v = std::uint64_t(lut[p[0]]) | std::uint64_t(lut[p[1]]) << 16 |
                                std::uint64_t(lut[p[2]]) << 32 | std::uint64_t(kLinear15One) << 48;
        std::memcpy(d + 4 * x, &v, 8);
    }
    rows.m_y[slot] = y;
    return texels.data();
}

void OpaqueScan::row(int row, std::uint16_t* out, ScanRows& rows) const {
    const double sy = m_rowStep * row + m_rowOffset;
    const double f0 = std::floor(sy);
    const int y0 = static_cast<int>(f0);
    const __m128i wy = _mm_set1_epi16(q15(sy - f0));
    const std::uint16_t* top = decoded(y0, -1, rows);
    const std::uint16_t* bottom = decoded(y0 + 1, y0, rows);
    // The two rows mixed once per texel of the span (two texels a register),
    // then each pixel from its pair of mixed texels: values and their
    // differences fit signed 16 bits.
    rows.m_mixed.resize(4 * static_cast<std::size_t>(m_src->width) + 4);
    // Locals: the vector stores may alias anything, members would be read again each time.
    std::uint16_t* const m = rows.m_mixed.data();
    const int spanEnd = m_spanHi + 1;
    for (int x = m_spanLo & ~1; x < spanEnd; x += 2) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m + 4 * x),
                         _mm_add_epi16(t, _mm_mulhrs_epi16(_mm_sub_epi16(b, t), wy)));
    }
    const int n = m_region.right - m_region.left;
    const int* const x0 = m_x0.data();
    const std::int16_t* const weights = m_wx.data();
    for (int i = 0; i < n; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + 4 * x0[i]));
        const __m128i right = _mm_srli_si128(v, 8);
        const __m128i wx = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights + 4 * i));
        const __m128i p = _mm_add_epi16(v, _mm_mulhrs_epi16(_mm_sub_epi16(right, v), wx));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + 4 * i), p);
    }
}

} // namespace slideengine
