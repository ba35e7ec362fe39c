// SPDX-License-Identifier: GPL-3.0-or-later
// Linear-light frames to the 8-bit Y'CbCr 4:2:0 the encoders take: the BT.709
// transfer function, then the BT.709 matrix, limited range (Y' 16-235,
// Cb/Cr 16-240), each chroma sample the mean of its 2x2 block. Premultiplied
// pixels are taken as composited over black. Rows run in bands on the
// converter's own worker threads; one converter is used by one thread at a time.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/render/core/Image.h"

namespace slideengine {

struct YCbCrPlanes {
    std::uint8_t* y;
    int yStride;
    std::uint8_t* cb;
    int cbStride;
    std::uint8_t* cr;
    int crStride;
};

class Bt709Converter {
public:
    // threads <= 0 picks the machine's core count (at most 8).
    explicit Bt709Converter(int threads = 0);
    ~Bt709Converter();
    Bt709Converter(const Bt709Converter&) = delete;
    Bt709Converter& operator=(const Bt709Converter&) = delete;

    // source must have even, positive width and height; the planes must hold
    // width x height luma and (width/2) x (height/2) samples of each chroma.
    void convert(const ImageF& source, const YCbCrPlanes& planes);

    // The BT.709 transfer function of a linear value clamped to [0, 1].
    static double encode(double linear);

private:
    struct Pool;
    std::unique_ptr<Pool> m_pool;
};

} // namespace slideengine
