// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ColorConvert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/core/ThreadPool.h"

namespace slideengine {

float srgbToLinear(float v) {
    return v <= 0.04045f ? v / 12.92f : static_cast<float>(std::pow((double(v) + 0.055) / 1.055, 2.4));
}

float linearToSrgb(float l) {
    return l <= 0.0031308f ? l * 12.92f : static_cast<float>(1.055 * std::pow(double(l), 1.0 / 2.4) - 0.055);
}

namespace {

struct SrgbTables {
    std::array<float, 256> decode{};
    // upper[k]: the smallest linear value that encodes to k + 1 (rounding in the encoded domain).
    std::array<float, 256> upper{};
    // coarse[i]: the code of the linear value i / coarseSize; refined with upper[].
    static constexpr int coarseSize = 4096;
    std::array<std::uint8_t, coarseSize + 1> coarse{};

    SrgbTables() {
        for (int k = 0; k < 256; ++k)
            decode[k] = srgbToLinear(k / 255.0f);
        for (int k = 0; k < 255; ++k)
            upper[k] = srgbToLinear((k + 0.5f) / 255.0f);
        upper[255] = INFINITY;
        int code = 0;
        for (int i = 0; i <= coarseSize; ++i) {
            const float l = float(i) / coarseSize;
            while (code < 255 && l >= upper[code])
                ++code;
            coarse[i] = static_cast<std::uint8_t>(code);
        }
    }

    std::uint8_t encode(float l) const {
        if (!(l > 0.0f)) return 0;
        if (l >= 1.0f) return 255;
        int code = coarse[static_cast<int>(l * coarseSize)];
        while (code < 255 && l >= upper[code])
            ++code;
        return static_cast<std::uint8_t>(code);
    }
};

const SrgbTables& srgb() {
    static const SrgbTables tables;
    return tables;
}

inline std::uint8_t toByte(float v) { // v in [0, 255]
    return static_cast<std::uint8_t>(static_cast<int>(v + 0.5f));
}

} // namespace

const float* srgbDecodeTable() {
    return srgb().decode.data();
}

std::uint8_t linearToSrgb8(float linear) {
    return srgb().encode(linear);
}

void toLinear(const Image8& src, ImageF& dst, ThreadPool& pool) {
    dst.resize(src.width, src.height);
    const float* lut = srgb().decode.data();
    pool.parallelFor(src.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* s = src.row(y);
            float* d = dst.row(y);
            for (int x = 0; x < src.width; ++x) {
                const float a = s[4 * x + 3] * (1.0f / 255.0f);
                d[4 * x + 0] = lut[s[4 * x + 0]] * a;
                d[4 * x + 1] = lut[s[4 * x + 1]] * a;
                d[4 * x + 2] = lut[s[4 * x + 2]] * a;
                d[4 * x + 3] = a;
            }
        }
    });
}

void toSrgb8(const ImageF& src, Image8& dst, ThreadPool& pool) {
    if (dst.width != src.width || dst.height != src.height) dst = Image8(src.width, src.height);
    const SrgbTables& t = srgb();
    pool.parallelFor(src.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float* s = src.row(y);
            std::uint8_t* d = dst.row(y);
            for (int x = 0; x < src.width; ++x) {
                const float a = std::clamp(s[4 * x + 3], 0.0f, 1.0f);
                const std::uint8_t a8 = toByte(a * 255.0f);
                if (a8 == 0) {
                    d[4 * x + 0] = d[4 * x + 1] = d[4 * x + 2] = d[4 * x + 3] = 0;
                    continue;
                }
                const float inv = 1.0f / a;
                for (int c = 0; c < 3; ++c)
                    d[4 * x + c] = t.encode(s[4 * x + c] * inv);
                d[4 * x + 3] = a8;
            }
        }
    });
}

OutputTransfer::OutputTransfer() {
    for (int i = 0; i <= intervals; ++i)
        m_encoded[i] = linearToSrgb(static_cast<float>(i) / intervals);
    m_encoded[intervals + 1] = m_encoded[intervals];
}

const OutputTransfer& OutputTransfer::instance() {
    static const OutputTransfer transfer;
    return transfer;
}

void toOutputRgb8(const ImageF& src, Image8& dst, ThreadPool& pool) {
    if (dst.width != src.width || dst.height != src.height) dst = Image8(src.width, src.height);
    const OutputTransfer& t = OutputTransfer::instance();
    pool.parallelFor(src.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float* s = src.row(y);
            std::uint8_t* d = dst.row(y);
            for (int x = 0; x < src.width; ++x) {
                for (int c = 0; c < 3; ++c)
                    d[4 * x + c] = toByte(t(s[4 * x + c]) * 255.0f);
                d[4 * x + 3] = 255;
            }
        }
    });
}

void toYCbCr420Bt709(const ImageF& src, const YCbCrPlanes& dst, ThreadPool& pool) {
    const OutputTransfer& t = OutputTransfer::instance();
    const int w = src.width;
    const int h = src.height;
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    pool.parallelFor(ch, [&](int j0, int j1) {
        // Per-pixel colour differences of the two rows of a chroma row.
        std::vector<float> cbRow[2], crRow[2];
        for (int i = 0; i < 2; ++i) {
            cbRow[i].resize(w);
            crRow[i].resize(w);
        }
        for (int j = j0; j < j1; ++j) {
            for (int k = 0; k < 2; ++k) {
                const int y = std::min(2 * j + k, h - 1);
                const float* s = src.row(y);
                std::uint8_t* yd = dst.y + static_cast<std::ptrdiff_t>(y) * dst.yStride;
                for (int x = 0; x < w; ++x) {
                    const YCbCr e = bt709FromEncoded(t(s[4 * x + 0]), t(s[4 * x + 1]), t(s[4 * x + 2]));
                    if (2 * j + k < h) yd[x] = limitedLuma(e.y);
                    cbRow[k][x] = e.cb;
                    crRow[k][x] = e.cr;
                }
            }
            std::uint8_t* cbd = dst.cb + static_cast<std::ptrdiff_t>(j) * dst.cbStride;
            std::uint8_t* crd = dst.cr + static_cast<std::ptrdiff_t>(j) * dst.crStride;
            for (int i = 0; i < cw; ++i) {
                const int xc = 2 * i;
                const int xl = std::max(xc - 1, 0);
                const int xr = std::min(xc + 1, w - 1);
                const float cb = 0.125f * (cbRow[0][xl] + cbRow[1][xl] + cbRow[0][xr] + cbRow[1][xr]) +
                                 0.25f * (cbRow[0][xc] + cbRow[1][xc]);
                const float cr = 0.125f * (crRow[0][xl] + crRow[1][xl] + crRow[0][xr] + crRow[1][xr]) +
                                 0.25f * (crRow[0][xc] + crRow[1][xc]);
                cbd[i] = limitedChroma(cb);
                crd[i] = limitedChroma(cr);
            }
        }
    });
}

} // namespace slideengine
