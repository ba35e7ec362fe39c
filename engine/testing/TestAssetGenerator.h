// SPDX-License-Identifier: GPL-3.0-or-later
// Synthetic photos and music for exercising the whole pipeline without real
// photos: landscape and portrait, 3:2, 4:3, 1:1 and 16:9, JPEG, HEIC and PNG,
// one JPEG stored sideways with EXIF orientation 6, and capture dates in the
// reverse order of the file names. Each photo shows a large label and an "up"
// marker, so a wrong orientation or crop is visible at a glance.
#pragma once

#include "engine/render/core/Image.h"

#include <string>
#include <vector>

namespace slideengine {

class TestAssetGenerator {
  public:
    enum class FileType { jpeg, heic, png };

    // One photo.
    struct Spec {
        std::string file; // file name
        int width = 0;    // upright size in pixels
        int height = 0;
        FileType type = FileType::jpeg;
        std::string label;    // drawn in the middle
        double hue = 0;       // 0...1
        int orientation = 1;  // EXIF orientation written to the file
        std::string exifDate; // EXIF DateTimeOriginal, "yyyy:MM:dd HH:mm:ss"
    };

    // The six photos, in file-name order.
    static const std::vector<Spec>& specs();

    // Creates the folder (with its parents) and writes the six photos into it,
    // replacing files of the same names. Returns their file URLs in specs()
    // order. A failure stops at that photo; those written before it stay.
    // Throws std::filesystem::filesystem_error when the folder cannot be made
    // (or the URL is not a local file URL), SlideEngineError::renderFailed when
    // drawing fails, SlideEngineError::writerFailed("không tạo được <file>")
    // when a file cannot be created and ("ghi <file> lỗi") when it cannot be
    // encoded or written.
    static std::vector<std::string> generateImages(const std::string& folderUrl);

    // Writes seconds of music as a 16-bit PCM stereo 44.1 kHz WAV file,
    // replacing any file there: a 110 Hz drone under an arpeggio of 0.4 s notes
    // (C4 E4 G4 C5 G4 E4). The length is truncated to whole frames.
    // Throws SlideEngineError::writerFailed("audio buffer") for a length that is
    // negative, not a number or too long for a WAV file, and
    // std::filesystem::filesystem_error / std::system_error when the file cannot
    // be opened or written.
    static void generateMusic(const std::string& fileUrl, double seconds);

  private:
    // The picture, upright, opaque.
    static Image8 drawImage(int width, int height, const std::string& label, double hue);
    // The picture turned a quarter counter-clockwise: its top edge along the
    // stored left edge, so that a viewer applying orientation 6 shows it upright.
    static Image8 rotateForOrientation6(const Image8& image);
};

} // namespace slideengine
