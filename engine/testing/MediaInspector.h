// SPDX-License-Identifier: GPL-3.0-or-later
// Examines a finished video file (for example an export) and saves chosen
// frames of it as PNG images. A checking tool; nothing in the export calls it.
// Files are opened as music is: local regular files of self-contained formats only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/testing/MediaReport.h"

namespace slideengine {

class MediaInspector {
public:
    // writerFailed "file không có video track" for a file without video;
    // MediaError when it cannot be opened.
    static MediaReport inspect(const std::filesystem::path& file);

    // Creates the folder (with its parents) and writes the frame shown at each
    // time, exactly, as "frame_%06.2fs.png"; returns the files in the order of
    // the times. The stream's rotation is applied. A PNG that cannot be written
    // fails with writerFailed naming it (the files before it stay on disk);
    // decoding errors are MediaError.
    static std::vector<std::filesystem::path> extractFrames(const std::filesystem::path& file,
                                                            const std::vector<double>& times,
                                                            const std::filesystem::path& folder);

    // The four bytes from the most significant, as ASCII; the code in decimal
    // when a byte is 128 or more.
    static std::string fourCC(std::uint32_t code);
};

} // namespace slideengine
