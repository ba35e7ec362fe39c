// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/ColorConvert.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <immintrin.h>
#include <vector>

#include "engine/render/core/ThreadPool.h"

namespace slideengine {

// The straight segment near zero also takes negative values, which are only scaled and do not
// reach pow. The power is computed in double and narrowed at the end: 0.5 gives about 0.214.
float srgbToLinear(float v) {
    return v <= 0.04045f ? v / 12.92f : static_cast<float>(std::pow((double(v) + 0.055) / 1.055, 2.4));
}

// Nothing is clamped here: a value above 1 encodes to more than 1 and a negative one is multiplied
// by 12.92. Callers that need codes clamp for themselves.
float linearToSrgb(float l) {
    return l <= 0.0031308f ? l * 12.92f : static_cast<float>(1.055 * std::pow(double(l), 1.0 / 2.4) - 0.055);
}

namespace {

// Four codes, already clamped and rounded up by a half, stored as bytes.
inline void storeCodes(std::uint8_t* out, __m128 code) {
    // The conversion truncates, which completes the rounding begun by the caller's added half:
    // 235.5 becomes 235.
    const __m128i i32 = _mm_cvttps_epi32(code);
    const __m128i i16 = _mm_packs_epi32(i32, i32);
    // After both packs the four codes sit in the low 32 bits, so one integer move takes them all
    // and exactly four bytes are written. A row's last codes therefore do not spill past its end,
    // and out needs no alignment.
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(i16, i16));
    std::memcpy(out, &bytes, 4);
}

} // namespace

namespace {

// Tables for 8-bit sRGB in both directions. decode is a plain lookup; encode() takes a starting
// code from coarse and climbs to the exact one by comparing with the thresholds in upper.
struct SrgbTables {
    std::array<float, 256> decode{};
    // upper[k]: the smallest linear value that encodes to k + 1 (rounding in the encoded domain).
    std::array<float, 256> upper{};
    // coarse[i]: the code of the linear value i / coarseSize; refined with upper[].
    static constexpr int coarseSize = 4096;
    // One entry more than coarseSize, because the constructor also fills the entry for the linear
    // value 1.
    std::array<std::uint8_t, coarseSize + 1> coarse{};

    SrgbTables() {
        for (int k = 0; k < 256; ++k)
            decode[k] = srgbToLinear(k / 255.0f);
        for (int k = 0; k < 255; ++k)
            upper[k] = srgbToLinear((k + 0.5f) / 255.0f);
        // Code 255 has no next code, so its threshold is out of reach.
        upper[255] = INFINITY;
        int code = 0;
        // l only grows, so code carries over from entry to entry and one climb through upper fills
        // the whole table. Each entry holds the code at the lower end of its cell, hence at most
        // the code of any value inside the cell; encode() relies on this because it only searches
        // upwards.
        for (int i = 0; i <= coarseSize; ++i) {
            const float l = float(i) / coarseSize;
            while (code < 255 && l >= upper[code])
                ++code;
            coarse[i] = static_cast<std::uint8_t>(code);
        }
    }

    std::uint8_t encode(float l) const {
        // Written as a negated comparison so that NaN also gives 0 instead of becoming a table
        // index.
        if (!(l > 0.0f)) return 0;
        // Besides saturating, this bounds the index below: what passes is less than 1, so the
        // index is at most 4095.
        if (l >= 1.0f) return 255;
        int code = coarse[static_cast<int>(l * coarseSize)];
        // A threshold may lie inside the cell. For l = 0.0002 the index is 0 and coarse gives code
        // 0, but upper[0] is about 0.00015, so the code climbs to 1; upper[1], about 0.00046,
        // stops it there.
        while (code < 255 && l >= upper[code])
            ++code;
        return static_cast<std::uint8_t>(code);
    }
};

// Built on first use; the language makes the initialisation of a local static run once even when
// several threads arrive together. After that the tables are only read, so pool threads share them
// without a lock.
const SrgbTables& srgb() {
    static const SrgbTables tables;
    return tables;
}

inline std::uint8_t toByte(float v) { // v in [0, 255]
    // Adding a half and truncating rounds to nearest only for values that are not negative, and
    // nothing is clamped, so the caller must keep v in range.
    return static_cast<std::uint8_t>(static_cast<int>(v + 0.5f));
}

} // namespace

// 256 entries indexed by the sRGB code; the pointer stays good for as long as the static tables
// live.
const float* srgbDecodeTable() {
    return srgb().decode.data();
}

// Values at or below 0 and NaN give 0, values from 1 up give 255.
std::uint8_t linearToSrgb8(float linear) {
    return srgb().encode(linear);
}

// Colour is decoded first and multiplied by alpha second, so dst holds premultiplied linear light
// while src holds straight alpha. A red of 255 at alpha 128 becomes about 0.502 in both channels.
// toSrgb8 undoes the steps in reverse order.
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
    // The storage is kept when the size already matches, so repeated calls with one dst do not
    // allocate a new image.
    if (dst.width != src.width || dst.height != src.height) dst = Image8(src.width, src.height);
    const SrgbTables& t = srgb();
    pool.parallelFor(src.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const float* s = src.row(y);
            std::uint8_t* d = dst.row(y);
            for (int x = 0; x < src.width; ++x) {
                const float a = std::clamp(s[4 * x + 3], 0.0f, 1.0f);
                const std::uint8_t a8 = toByte(a * 255.0f);
                // An alpha that rounds to 0 is written as transparent black. This also keeps an
                // alpha of 0 away from the division below.
                if (a8 == 0) {
                    d[4 * x + 0] = d[4 * x + 1] = d[4 * x + 2] = d[4 * x + 3] = 0;
                    continue;
                }
                const float inv = 1.0f / a;
                // The division turns premultiplied colour back to straight colour before encoding,
                // since the sRGB curve is not linear. Colour larger than its alpha gives more than
                // 1 here and saturates to 255.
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
    // Repeats the value for 1, so that reading one entry beyond it stays inside the table and adds
    // no slope.
    m_encoded[intervals + 1] = m_encoded[intervals];
}

const OutputTransfer& OutputTransfer::instance() {
    static const OutputTransfer transfer;
    return transfer;
}

void toOutputRgb8(const ImageF& src, Image8& dst, ThreadPool& pool) {
    // The overload for rows writes into dst as it finds it, so the size has to be settled here.
    if (dst.width != src.width || dst.height != src.height) dst = Image8(src.width, src.height);
    // The cast is needed only because FrameRows refers to a non-const image; the overload called
    // reads the rows through a const reference.
    toOutputRgb8(FrameRows{const_cast<ImageF&>(src), 0, src.height}, dst, pool);
}

namespace {

// n float pixels as the preview shows them.
void outputRowRgb8(const float* s, int n, std::uint8_t* d) {
    const OutputTransfer& t = OutputTransfer::instance();
    for (int x = 0; x < n; ++x) {
        for (int c = 0; c < 3; ++c)
            d[4 * x + c] = toByte(t(s[4 * x + c]) * 255.0f);
        // The source's alpha is not read: the output is opaque whatever it holds.
        d[4 * x + 3] = 255;
    }
}

} // namespace

// src.rows may be just a band of the frame: its row 0 lands in row firstRow of dst, so dst must
// already have the size of the full frame.
void toOutputRgb8(const FrameRows& src, Image8& dst, ThreadPool& pool) {
    const ImageF& rows = src.rows;
    pool.parallelFor(rows.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            outputRowRgb8(rows.row(y), rows.width, dst.row(src.firstRow + y));
    });
}

// The work is split by chroma rows, not pixel rows. Both luma rows that feed a chroma row then
// belong to the same task, and no two tasks write the same output row.
void toYCbCr420Bt709(const ImageF& src, const YCbCrPlanes& dst, ThreadPool& pool) {
    const OutputTransfer& t = OutputTransfer::instance();
    const int w = src.width;
    const int h = src.height;
    // Odd sizes round up: 5 pixels across give 3 chroma samples, the last one centred on pixel 4.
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
                // With an odd height the last chroma row has only one pixel row, which is used
                // twice: for h = 5 and j = 2, both k = 0 and k = 1 read row 4. The test before the
                // luma write keeps that row from being written a second time.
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
                // Neighbours outside the row are replaced by the edge pixel. The six weights (four
                // of 0.125, two of 0.25) add up to 1, so a flat colour keeps its value up to the
                // edges.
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

namespace {

// OutputTransfer at every Steps-th of linear light, with one spare entry past 1.
template <int Steps> class EncodedTransfer {
  public:
    static constexpr int steps = Steps;

    // Samples the shared OutputTransfer once per entry, so row encoders can take the nearest entry
    // instead of evaluating the curve for each pixel.
    EncodedTransfer() : m_encoded(steps + 2) {
        const OutputTransfer& t = OutputTransfer::instance();
        for (int i = 0; i <= steps; ++i)
            m_encoded[i] = t(static_cast<float>(i) / steps);
        m_encoded[steps + 1] = m_encoded[steps];
    }
    // Each step count is a separate type with its own table, built on first use and only read
    // afterwards.
    static const EncodedTransfer& instance() {
        static const EncodedTransfer table;
        return table;
    }
    const float* data() const { return m_encoded.data(); }

  private:
    std::vector<float> m_encoded;
};
using FineTransfer = EncodedTransfer<65535>;

// One row of pixels: Y' codes into yd (when given), colour differences per pixel into cb and cr.
void encodeRow(const float* s, int w, const float* table, std::uint8_t* yd, float* cb, float* cr) {
    // kg is derived so that the three weights add up to 1; a grey pixel then has Y' equal to its
    // channels and colour differences of about 0.
    constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1.0f - kr - kb;
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128 scale = _mm_set1_ps(float(FineTransfer::steps)), half = _mm_set1_ps(0.5f);
    const __m128 vkr = _mm_set1_ps(kr), vkg = _mm_set1_ps(kg), vkb = _mm_set1_ps(kb);
    // The divisors are 2 (1 - kb) and 2 (1 - kr), which bring the differences into -0.5 to 0.5.
    // Pure blue has Y' = 0.0722, so cb = 0.9278 / 1.8556 = 0.5.
    const __m128 kcb = _mm_set1_ps(1.0f / 1.8556f), kcr = _mm_set1_ps(1.0f / 1.5748f);
    const __m128 ylo = _mm_set1_ps(16.0f), yhi = _mm_set1_ps(235.0f), yk = _mm_set1_ps(219.0f);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        __m128 p0 = _mm_loadu_ps(s + 4 * x), p1 = _mm_loadu_ps(s + 4 * x + 4);
        __m128 p2 = _mm_loadu_ps(s + 4 * x + 8), p3 = _mm_loadu_ps(s + 4 * x + 12);
        _MM_TRANSPOSE4_PS(p0, p1, p2, p3); // p0 = reds, p1 = greens, p2 = blues
        // max first: it turns NaN into 0.
        auto index = [&](__m128 v) {
            // Rounds to the nearest entry: 0.5 gives 32767.5 + 0.5 = 32768, and 1 gives 65535.5,
            // cut to 65535, the entry for 1. The clamp must precede the conversion, since the
            // results are used as indexes unchecked.
            return _mm_cvttps_epi32(
                _mm_add_ps(_mm_mul_ps(_mm_min_ps(_mm_max_ps(v, zero), one), scale), half));
        };
        alignas(16) int ir[4], ig[4], ib[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(ir), index(p0));
        _mm_store_si128(reinterpret_cast<__m128i*>(ig), index(p1));
        _mm_store_si128(reinterpret_cast<__m128i*>(ib), index(p2));
        const __m128 r = _mm_set_ps(table[ir[3]], table[ir[2]], table[ir[1]], table[ir[0]]);
        const __m128 g = _mm_set_ps(table[ig[3]], table[ig[2]], table[ig[1]], table[ig[0]]);
        const __m128 b = _mm_set_ps(table[ib[3]], table[ib[2]], table[ib[1]], table[ib[0]]);
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vkr, r), _mm_mul_ps(vkg, g)), _mm_mul_ps(vkb, b));
        _mm_storeu_ps(cb + x, _mm_mul_ps(_mm_sub_ps(b, y), kcb));
        _mm_storeu_ps(cr + x, _mm_mul_ps(_mm_sub_ps(r, y), kcr));
        if (yd) {
            // The half goes on after the clamp, so white ends as 235.5 and storeCodes cuts it to
            // 235.
            const __m128 code =
                _mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_add_ps(ylo, _mm_mul_ps(yk, y)), ylo), yhi), half);
            storeCodes(yd + x, code);
        }
    }
    // The last w % 4 pixels, under the same clamping, NaN and rounding rules as above. A width of
    // 0 runs neither loop, which convertRows counts on when pieces touch each other or the frame's
    // edge.
    for (; x < w; ++x) {
        auto encoded = [&](float v) {
            if (!(v > 0.0f)) v = 0.0f;
            return table[static_cast<int>(std::min(v, 1.0f) * float(FineTransfer::steps) + 0.5f)];
        };
        const YCbCr e = bt709FromEncoded(encoded(s[4 * x]), encoded(s[4 * x + 1]), encoded(s[4 * x + 2]));
        if (yd) yd[x] = limitedLuma(e.y);
        cb[x] = e.cb;
        cr[x] = e.cr;
    }
}

// OutputTransfer at each 15-bit linear value.
using Linear15Transfer = EncodedTransfer<kLinear15One>;

// The whole-video fade on n pixels of 15-bit linear RGBA in place: colour
// times factor (Q15), rounded as the float rows are not, within a 15-bit step.
void fadeLinear15(std::uint16_t* s, int n, std::int16_t factor) {
    // Full brightness has to skip the product: a signed 16-bit Q15 factor cannot reach 1. Even the
    // largest, 32767, would turn a sample of 32767 into 32766.
    if (factor == kLinear15One) return;
    const __m128i f = _mm_set1_epi16(factor);
    int i = 0;
    // Two pixels per step, alpha included; the encoders that follow do not read alpha. The
    // multiplication is signed, so samples must not exceed 32767.
    for (; i + 8 <= 4 * n; i += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(s + i);
        _mm_storeu_si128(p, _mm_mulhrs_epi16(_mm_loadu_si128(p), f));
    }
    // An odd n leaves one pixel. The added 1 << 14 rounds just as the vector instruction does, so
    // a pixel's result does not depend on which loop handles it.
    for (; i < 4 * n; ++i)
        s[i] = static_cast<std::uint16_t>((s[i] * factor + (1 << 14)) >> 15);
}

// Clamping first keeps the result between 0 and kLinear15One, which fits the signed 16-bit type
// that fadeLinear15 multiplies by.
std::int16_t linear15Factor(float factor) {
    return static_cast<std::int16_t>(std::lround(std::clamp(factor, 0.0f, 1.0f) * kLinear15One));
}

// The pieces of a patch that cross frame row y, left to right.
void piecesOfRow(const LinearPatch& patch, int y, std::vector<const LinearPatch::Piece*>& here) {
    // Clearing keeps the capacity, so a vector reused from row to row soon stops allocating. It
    // holds pointers into patch.pieces, valid only while the patch is left unchanged.
    here.clear();
    for (const LinearPatch::Piece& piece : patch.pieces)
        if (y >= piece.rect.top && y < piece.rect.bottom) here.push_back(&piece);
    // Callers walk the row with one running x and treat p.left - x as the width of the gap before
    // a piece. That needs this order, and pieces that do not overlap within a row.
    std::sort(here.begin(), here.end(), [](auto* a, auto* b) { return a->rect.left < b->rect.left; });
}

// encodeRow for n pixels of 15-bit linear RGBA (faded already). Each value is
// read as its table index straight from memory: no lane extraction.
void encodeRow15(const std::uint16_t* s, int n, const float* table, std::uint8_t* yd, float* cb, float* cr) {
    constexpr float kr = 0.2126f, kb = 0.0722f, kg = 1.0f - kr - kb;
    const __m128 vkr = _mm_set1_ps(kr), vkg = _mm_set1_ps(kg), vkb = _mm_set1_ps(kb);
    const __m128 kcb = _mm_set1_ps(1.0f / 1.8556f), kcr = _mm_set1_ps(1.0f / 1.5748f);
    const __m128 ylo = _mm_set1_ps(16.0f), yhi = _mm_set1_ps(235.0f), yk = _mm_set1_ps(219.0f);
    const __m128 half = _mm_set1_ps(0.5f);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const std::uint16_t* p = s + 4 * x;
        // Samples are interleaved RGBA, so the reds of four pixels lie at 0, 4, 8 and 12; alpha at
        // 3, 7, 11 and 15 is skipped. _mm_set_ps takes the highest lane first, hence the
        // descending order.
        const __m128 r = _mm_set_ps(table[p[12]], table[p[8]], table[p[4]], table[p[0]]);
        const __m128 g = _mm_set_ps(table[p[13]], table[p[9]], table[p[5]], table[p[1]]);
        const __m128 bl = _mm_set_ps(table[p[14]], table[p[10]], table[p[6]], table[p[2]]);
        const __m128 y = _mm_add_ps(_mm_add_ps(_mm_mul_ps(vkr, r), _mm_mul_ps(vkg, g)), _mm_mul_ps(vkb, bl));
        _mm_storeu_ps(cb + x, _mm_mul_ps(_mm_sub_ps(bl, y), kcb));
        _mm_storeu_ps(cr + x, _mm_mul_ps(_mm_sub_ps(r, y), kcr));
        const __m128 code =
            _mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_add_ps(ylo, _mm_mul_ps(yk, y)), ylo), yhi), half);
        if (yd) storeCodes(yd + x, code);
    }
    for (; x < n; ++x) {
        const YCbCr e = bt709FromEncoded(table[s[4 * x]], table[s[4 * x + 1]], table[s[4 * x + 2]]);
        if (yd) yd[x] = limitedLuma(e.y);
        cb[x] = e.cb;
        cr[x] = e.cr;
    }
}

// One chroma row of codes from the per-pixel colour differences of its two
// rows: [1 2 1] / 4 across (sited left), both rows averaged.
void chromaRow(const float* a, const float* b, int w, std::uint8_t* out) {
    const int cw = (w + 1) / 2;
    // The scalar form, with neighbours clamped to the row. It handles the first sample and those
    // at the right end, where the vector loop's loads would leave the row.
    auto at = [&](int i) {
        const int xc = 2 * i;
        const int xl = std::max(xc - 1, 0);
        const int xr = std::min(xc + 1, w - 1);
        return limitedChroma(0.125f * (a[xl] + b[xl] + a[xr] + b[xr]) + 0.25f * (a[xc] + b[xc]));
    };
    const __m128 eighth = _mm_set1_ps(0.125f), quarter = _mm_set1_ps(0.25f);
    const __m128 mid = _mm_set1_ps(128.0f), k = _mm_set1_ps(224.0f), half = _mm_set1_ps(0.5f);
    const __m128 lo = _mm_set1_ps(16.0f), hi = _mm_set1_ps(240.0f);
    int i = 0;
    // Sample 0 has no left neighbour. Taking it here starts the vector loop at i = 1, where its
    // first load, 2i - 2, is pixel 0. For w = 1920 the loop then covers samples 1 to 956 and
    // leaves 957 to 959 to the scalar loop.
    if (cw > 0) out[i++] = at(0);
    // Four codes at a time while the loads (2i - 2 ... 2i + 9) stay inside the row.
    for (; 2 * i + 9 < w; i += 4) {
        const float* pa = a + 2 * i - 2;
        const float* pb = b + 2 * i - 2;
        // The two rows are added before any filtering, so each shuffle below serves both at once.
        const __m128 s0 = _mm_add_ps(_mm_loadu_ps(pa), _mm_loadu_ps(pb));
        const __m128 s1 = _mm_add_ps(_mm_loadu_ps(pa + 4), _mm_loadu_ps(pb + 4));
        const __m128 s2 = _mm_add_ps(_mm_loadu_ps(pa + 8), _mm_loadu_ps(pb + 8));
        const __m128 evens01 = _mm_shuffle_ps(s0, s1, _MM_SHUFFLE(2, 0, 2, 0)); // 2i-2 2i 2i+2 2i+4
        const __m128 evens12 = _mm_shuffle_ps(s1, s2, _MM_SHUFFLE(2, 0, 2, 0)); // 2i+2 2i+4 2i+6 2i+8
        // Picks the middle two of each group: pixels 2i, 2i+2, 2i+4 and 2i+6, the positions of the
        // four output samples.
        const __m128 centre = _mm_shuffle_ps(evens01, evens12, _MM_SHUFFLE(2, 1, 2, 1));
        const __m128 left = _mm_shuffle_ps(s0, s1, _MM_SHUFFLE(3, 1, 3, 1));   // 2i-1 ... 2i+5
        const __m128 odds12 = _mm_shuffle_ps(s1, s2, _MM_SHUFFLE(3, 1, 3, 1)); // 2i+3 ... 2i+9
        // The same pick from the odd pixels gives 2i+1, 2i+3, 2i+5 and 2i+7, the right neighbours
        // of the centres; left already starts at 2i-1.
        const __m128 right = _mm_shuffle_ps(left, odds12, _MM_SHUFFLE(2, 1, 2, 1));
        const __m128 c = _mm_add_ps(_mm_mul_ps(eighth, _mm_add_ps(left, right)), _mm_mul_ps(quarter, centre));
        // Chroma is centred on 128: a difference of 0 gives 128, 0.5 gives 240 and -0.5 gives 16.
        const __m128 code =
            _mm_add_ps(_mm_min_ps(_mm_max_ps(_mm_add_ps(mid, _mm_mul_ps(k, c)), lo), hi), half);
        storeCodes(out + i, code);
    }
    for (; i < cw; ++i)
        out[i] = at(i);
}

// The common body of both toYCbCr420Bt709Fast overloads; a null patch means that every pixel comes
// from the float rows. dst addresses the planes of the whole frame, even when src is only a band
// of it.
void convertRows(const FrameRows& src, const YCbCrPlanes& dst, ThreadPool& pool, const LinearPatch* patch) {
    const float* table = FineTransfer::instance().data();
    const float* table15 = Linear15Transfer::instance().data();
    const ImageF& rows = src.rows;
    const int w = rows.width;
    const int h = src.frameHeight;
    // firstRow must be even: a chroma row needs both of its pixel rows in this band, and an odd
    // start would ask for the row before it. For the same reason only the band that ends the frame
    // may have an odd height. Rows 64 to 95 give chroma rows 32 to 47.
    const int firstChroma = src.firstRow / 2;
    const int endChroma = (std::min(src.firstRow + rows.height, h) + 1) / 2;
    // The factor is applied to the patch samples alone. Float rows are encoded as they come, so a
    // fade has to be in them already.
    const std::int16_t factor = patch ? linear15Factor(patch->factor) : std::int16_t{kLinear15One};
    pool.parallelFor(endChroma - firstChroma, [&](int j0, int j1) {
        // Colour differences of the two rows of a chroma row, per pixel, and
        // a row of samples; kept by the thread from band to band.
        thread_local std::vector<float> buffer;
        thread_local std::vector<std::uint16_t> linear;
        thread_local std::vector<const LinearPatch::Piece*> here;
        // Resized on every call because the thread keeps the buffer between frames, whose widths
        // may differ. The four rows of w floats are cb and cr for the upper and the lower pixel
        // row.
        buffer.resize(4 * static_cast<std::size_t>(w));
        if (patch) linear.resize(4 * static_cast<std::size_t>(w));
        float* cb[2] = {buffer.data(), buffer.data() + w};
        float* cr[2] = {buffer.data() + 2 * w, buffer.data() + 3 * w};
        for (int j = firstChroma + j0; j < firstChroma + j1; ++j) {
            for (int k = 0; k < 2; ++k) {
                const int y = std::min(2 * j + k, h - 1);
                // Null for the repeated row below an odd height: its colour differences are still
                // needed, but its luma is already written.
                std::uint8_t* yd =
                    2 * j + k < h ? dst.y + static_cast<std::ptrdiff_t>(y) * dst.yStride : nullptr;
                const float* s = rows.row(y - src.firstRow);
                here.clear();
                if (patch) piecesOfRow(*patch, y, here);
                // Float pixels between the pieces, each piece from its samples.
                int x = 0;
                for (const LinearPatch::Piece* piece : here) {
                    const PixelRect& p = piece->rect;
                    // The gap before the piece, possibly empty. For a piece from 100 to 300 in a
                    // row of 1920, floats cover 0 to 99, samples 100 to 299 and floats again 300
                    // to 1919.
                    encodeRow(s + 4 * x, p.left - x, table, yd ? yd + x : nullptr, cb[k] + x, cr[k] + x);
                    // The piece is asked by frame row, not band row, and its pixels start at the
                    // front of linear, whatever p.left is.
                    piece->sample(y, linear.data());
                    // The fade multiplies linear light, so it has to come before the table turns
                    // the samples into encoded values.
                    fadeLinear15(linear.data(), p.right - p.left, factor);
                    encodeRow15(linear.data(), p.right - p.left, table15, yd ? yd + p.left : nullptr,
                                cb[k] + p.left, cr[k] + p.left);
                    x = p.right;
                }
                encodeRow(s + 4 * x, w - x, table, yd ? yd + x : nullptr, cb[k] + x, cr[k] + x);
            }
            // Runs once both pixel rows are complete. The differences lie in whole-row buffers, so
            // the filter blends across the borders of pieces as it does anywhere else.
            chromaRow(cb[0], cb[1], w, dst.cb + static_cast<std::ptrdiff_t>(j) * dst.cbStride);
            chromaRow(cr[0], cr[1], w, dst.cr + static_cast<std::ptrdiff_t>(j) * dst.crStride);
        }
    });
}

} // namespace

void toYCbCr420Bt709Fast(const FrameRows& src, const YCbCrPlanes& dst, ThreadPool& pool) {
    convertRows(src, dst, pool, nullptr);
}

void toOutputRgb8(const FrameRows& src, Image8& dst, ThreadPool& pool, const LinearPatch& patch) {
    // Without pieces the plain overload does the same job and spares the table and the sample
    // buffers.
    if (patch.pieces.empty()) {
        toOutputRgb8(src, dst, pool);
        return;
    }
    // OutputTransfer at each 15-bit value as its code (32 KB: stays in the core's first cache).
    static const std::vector<std::uint8_t> codes = [] {
        // Both steps, the transfer curve and the rounding to a byte, are folded into one lookup
        // per channel.
        const float* encoded = Linear15Transfer::instance().data();
        std::vector<std::uint8_t> table(kLinear15One + 1);
        for (int i = 0; i <= kLinear15One; ++i)
            table[i] = toByte(encoded[i] * 255.0f);
        return table;
    }();
    const std::uint8_t* code = codes.data();
    const std::int16_t factor = linear15Factor(patch.factor);
    const ImageF& rows = src.rows;
    pool.parallelFor(rows.height, [&](int y0, int y1) {
        thread_local std::vector<std::uint16_t> linear;
        thread_local std::vector<const LinearPatch::Piece*> here;
        linear.resize(4 * static_cast<std::size_t>(rows.width));
        for (int r = y0; r < y1; ++r) {
            // Pieces and dst are addressed by frame row y, the float rows by band row r.
            const int y = src.firstRow + r;
            const float* s = rows.row(r);
            std::uint8_t* d = dst.row(y);
            piecesOfRow(patch, y, here);
            int x = 0;
            for (const LinearPatch::Piece* piece : here) {
                const PixelRect& p = piece->rect;
                outputRowRgb8(s + 4 * x, p.left - x, d + 4 * x);
                const int n = p.right - p.left;
                piece->sample(y, linear.data());
                fadeLinear15(linear.data(), n, factor);
                std::uint8_t* out = d + 4 * p.left;
                const std::uint16_t* v = linear.data();
                for (int i = 0; i < n; ++i) {
                    out[4 * i] = code[v[4 * i]];
                    out[4 * i + 1] = code[v[4 * i + 1]];
                    out[4 * i + 2] = code[v[4 * i + 2]];
                    out[4 * i + 3] = 255;
                }
                x = p.right;
            }
            // What remains right of the last piece, or the whole row when no piece crosses it.
            outputRowRgb8(s + 4 * x, rows.width - x, d + 4 * x);
        }
    });
}

void toYCbCr420Bt709Fast(const FrameRows& src, const YCbCrPlanes& dst, ThreadPool& pool,
                         const LinearPatch& patch) {
    // An empty patch is passed as null, so convertRows skips the search for pieces on each row and
    // does not size the sample buffer.
    convertRows(src, dst, pool, patch.pieces.empty() ? nullptr : &patch);
}

} // namespace slideengine
