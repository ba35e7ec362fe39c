// SPDX-License-Identifier: GPL-3.0-or-later
// Projects of the generated test photos for the export tests, and a private
// temporary folder (TMPDIR) so that leftover work files can be counted exactly.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/model/Project.h"

namespace velmora::test {

struct ExportProject {
    int width = 128;
    int height = 72;
    int fps = 30;
    slideengine::VideoCodec codec = slideengine::VideoCodec::h264;
    int photos = 2; // the first n generated photos
    double slideDuration = 0.4;
    double transitionDuration = 0.2;
    std::optional<double> musicSeconds; // generated music, looped
    double fadeIn = 0;
    double fadeOut = 0;
};

slideengine::Project makeExportProject(const ExportProject& spec);

// Points TMPDIR at a folder for the life of the object.
class ScopedTempFolder {
public:
    explicit ScopedTempFolder(const std::filesystem::path& folder);
    ~ScopedTempFolder();
    ScopedTempFolder(const ScopedTempFolder&) = delete;
    ScopedTempFolder& operator=(const ScopedTempFolder&) = delete;

private:
    std::optional<std::string> m_old;
};

// Names in a folder that start with a prefix.
std::vector<std::string> filesStartingWith(const std::filesystem::path& folder, const std::string& prefix);

} // namespace velmora::test
