// SPDX-License-Identifier: GPL-3.0-or-later
#include "preview/PreviewMedia.h"

#include <fstream>
#include <stdexcept>

#include "engine/render/VideoWriter.h"
#include "engine/util/FileUrl.h"

namespace velmora::test {

// Writes the small media files the tests play, a WAV built byte by byte and a short video made
// with the engine's own VideoWriter, and returns each as a file URL. The WAV size fields have 32
// bits, so the sample data must stay below 4 GiB.
std::string writePcmWav(const std::filesystem::path& file, int rate, int channels, int bits,
                        std::int64_t frames, const std::function<std::int32_t(std::int64_t, int)>& sample) {
    std::ofstream out(file, std::ios::binary);
    // Writes the low bytes of v, lowest first, as WAV requires. A negative sample keeps its two's
    // complement bits: -2 in 16 bits becomes FE FF.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    const int bytesPerSample = bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(frames * channels * bytesPerSample);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2); // integer PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * bytesPerSample), 4);
    put(static_cast<std::uint32_t>(channels * bytesPerSample), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    out.write("data", 4);
    put(dataBytes, 4);
    for (std::int64_t k = 0; k < frames; ++k)
        for (int c = 0; c < channels; ++c)
            put(static_cast<std::uint32_t>(sample(k, c)), bytesPerSample);
    // Closing flushes the buffer, so the check below also catches a write that fails this late.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return slideengine::fileUrlFromPath(file);
}

std::string writeSilentVideo(const std::filesystem::path& file) {
    slideengine::RenderSettings settings;
    settings.width = 64;
    settings.height = 64;
    settings.fps = 10;
    slideengine::ImageF black(64, 64);
    // Touches just the fourth value of each pixel, the alpha, to make the black opaque.
    for (size_t i = 3; i < black.pixels.size(); i += 4)
        black.pixels[i] = 1.0f;
    // The callback hands out a reference to black, which must therefore outlive write().
    slideengine::VideoWriter writer(
        {settings, 0.5, [&black](double) -> const slideengine::ImageF& { return black; }});
    writer.write(
        file, [] { return false; }, [](const slideengine::RenderProgress&) {});
    return slideengine::fileUrlFromPath(file);
}

} // namespace velmora::test
