// SPDX-License-Identifier: GPL-3.0-or-later
// Small media files for the preview's and the waveforms' tests: PCM WAV files
// with exactly the samples asked for, and a short video without sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace velmora::test {

// A PCM WAV file (16 or 24 bits) whose sample of frame k, channel c is
// sample(k, c), written as given. Returns its file URL.
std::string writePcmWav(const std::filesystem::path& file, int rate, int channels, int bits,
                        std::int64_t frames, const std::function<std::int32_t(std::int64_t, int)>& sample);

// Half a second of black 64x64 H.264 video and nothing else. Returns its file URL.
std::string writeSilentVideo(const std::filesystem::path& file);

} // namespace velmora::test
