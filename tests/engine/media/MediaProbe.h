// SPDX-License-Identifier: GPL-3.0-or-later
// Test helpers that look at media files with tools independent of the code
// under test: the ffprobe program (JSON output) and a walk over MP4 boxes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/core/Image.h"

namespace velmora::test {

// Adapts a function that makes frames by value to a frame source, which hands
// out a reference that stays valid until its next call.
inline std::function<const slideengine::ImageF&(double)> keepFrame(std::function<slideengine::ImageF(double)> make) {
    auto buffer = std::make_shared<slideengine::ImageF>();
    return [buffer, make = std::move(make)](double t) -> const slideengine::ImageF& {
        *buffer = make(t);
        return *buffer;
    };
}

// ffprobe -show_streams -show_format (plus the extra arguments) as JSON.
nlohmann::json probe(const std::filesystem::path& file, const std::vector<std::string>& extra = {});

struct PacketInfo {
    double pts = 0;
    double dts = 0;
    double duration = 0;
    bool key = false;
};
// The packets of one stream ("v:0", "a:0") in file order.
std::vector<PacketInfo> probePackets(const std::filesystem::path& file, const std::string& stream);

// Per packet of one stream: "pts dts md5-of-data", in file order.
std::vector<std::string> packetHashes(const std::filesystem::path& file, const std::string& stream);

// The entropy_coding_mode_flag of the first picture parameter set of the
// file's H.264 stream, read from the stream's own avcC record: true for CABAC,
// false for CAVLC. Throws when the file holds no H.264 stream with one.
bool h264UsesCabac(const std::filesystem::path& file);

// The picture type ("I", "P", "B") of every decoded frame of the first video
// stream, in decoding order (ffprobe -show_frames).
std::vector<std::string> frameTypes(const std::filesystem::path& file);

// A silent test video of a moving gradient, written with the engine's VideoWriter.
void writeTestVideo(const std::filesystem::path& file, double seconds, int fps = 30, int width = 64, int height = 48,
                    bool hevc = false);

// The mean of R, G and B (0-255) of a PNG file, decoded with libavcodec, and its size.
struct PngMean {
    int width = 0;
    int height = 0;
    double mean = 0;
};
PngMean pngMean(const std::filesystem::path& file);

// The first audio stream decoded to interleaved float, with its rate and channels.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples;
    // RMS over [from, to) seconds, all channels.
    double rms(double from, double to) const;
};
DecodedAudio decodeAudio(const std::filesystem::path& file);

// Names of the top-level MP4 boxes in file order ("ftyp", "moov", "mdat", ...).
std::vector<std::string> topLevelBoxes(const std::filesystem::path& file);

// Writes a 16-bit PCM WAV file: samples interleaved, frames = samples / channels.
void writeWav(const std::filesystem::path& file, int sampleRate, int channels, const std::vector<float>& samples);

// One decoded video frame: its time, its Y' plane as coded, and its picture
// turned into 8-bit RGB the way a player shows it (libswscale, BT.709 matrix,
// limited range in, full range out).
struct DecodedFrame {
    double seconds = 0;
    std::vector<std::uint8_t> luma; // width x height, top row first
    slideengine::Image8 rgb;
};
// The video's frames in presentation order; stops when take returns false.
void decodeFrames(const std::filesystem::path& file, const std::function<bool(const DecodedFrame&)>& take);
// The picture shown at `seconds`, as a player shows it.
slideengine::Image8 decodeFrame(const std::filesystem::path& file, double seconds);

} // namespace velmora::test
