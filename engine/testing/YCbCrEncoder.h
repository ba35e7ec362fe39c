// SPDX-License-Identifier: GPL-3.0-or-later
// The export's video encoder fed with ready BT.709 4:2:0 frames, as the
// export's drawing thread hands them over, so that the encoder can be measured
// alone on the export's own content. A few frame slots let another thread
// fill the next frame while the encoder takes this one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/media/VideoSettings.h"
#include "engine/render/core/ColorConvert.h"

namespace slideengine {

class YCbCrEncoder {
  public:
    static constexpr int slotCount = 3;

    // Creates the file and writes the header; MediaError on failure.
    YCbCrEncoder(const std::filesystem::path& path, const VideoSettings& settings);
    ~YCbCrEncoder();
    YCbCrEncoder(const YCbCrEncoder&) = delete;
    YCbCrEncoder& operator=(const YCbCrEncoder&) = delete;

    // The buffers of a slot (0 ... slotCount - 1), writable until the slot is
    // encoded. May be called from another thread than encode(), for another slot.
    YCbCrPlanes slot(int index);
    // Encodes a slot's frame as frame number `frame` (presented at frame / rate).
    void encode(int index, std::int64_t frame);
    // Drains the encoder and finishes the file; any failure throws.
    void finish();

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace slideengine
