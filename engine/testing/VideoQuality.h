// SPDX-License-Identifier: GPL-3.0-or-later
// How close an encoded video is to the frames it was made from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

#include "engine/render/core/ColorConvert.h"

namespace slideengine::VideoQuality {

// The PSNR in dB over all Y', Cb and Cr samples of the file's first video
// stream, decoded in full, against reference(i), the i-th 4:2:0 frame it was
// made from (planes of the file's size). Every library call is checked: a file
// that cannot be decoded, holds no video, decodes to another number of frames
// than expectedFrames or to frames of another size or format throws
// MediaError, so a failed decode can never pass for a score. Identical frames
// give infinity.
double ycbcrPsnr(const std::filesystem::path& file, std::int64_t expectedFrames,
                 const std::function<YCbCrPlanes(std::int64_t index)>& reference);

} // namespace slideengine::VideoQuality
