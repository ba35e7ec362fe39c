// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/MediaFiles.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include <QCoreApplication>
#include <QImage>
#include <QThreadPool>

#include "engine/util/FileUrl.h"
#include "tests/support/TempDir.h"

namespace velmora::test {

namespace {

void put16(std::string& bytes, std::uint16_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8);
}

void put32(std::string& bytes, std::uint32_t value) {
    put16(bytes, static_cast<std::uint16_t>(value & 0xffff));
    put16(bytes, static_cast<std::uint16_t>(value >> 16));
}

} // namespace

void writeJpeg(const std::filesystem::path& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 40));
    if (!image.save(QString::fromStdString(path.string()), "JPG"))
        throw std::runtime_error("cannot write " + path.string());
}

void writeWav(const std::filesystem::path& path, double seconds, int sampleRate, int channels) {
    const auto frames = static_cast<std::uint32_t>(std::lround(seconds * sampleRate));
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::string bytes = "RIFF";
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, static_cast<std::uint16_t>(channels));
    put32(bytes, static_cast<std::uint32_t>(sampleRate));
    put32(bytes, static_cast<std::uint32_t>(sampleRate * channels * 2));
    put16(bytes, static_cast<std::uint16_t>(channels * 2));
    put16(bytes, 16);
    bytes += "data";
    put32(bytes, dataBytes);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double value = 0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / sampleRate);
        const auto sample = static_cast<std::int16_t>(std::lround(value * 32767));
        for (int c = 0; c < channels; ++c)
            put16(bytes, static_cast<std::uint16_t>(sample));
    }
    writeFile(path, bytes);
}

std::string urlOf(const std::filesystem::path& path) {
    return slideengine::fileUrlFromPath(std::filesystem::absolute(path));
}

void finishBackgroundWork() {
    // Each round lets one step of a chain finish and start the next.
    for (int round = 0; round < 10; ++round) {
        QThreadPool::globalInstance()->waitForDone(30000);
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace velmora::test
