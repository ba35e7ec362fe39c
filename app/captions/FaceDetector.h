// SPDX-License-Identifier: GPL-3.0-or-later
// Counts frontal faces with OpenCV's Haar cascade (alt2). Plain C++: OpenCV stays
// inside the source file.
#pragma once

#include <filesystem>
#include <vector>

#include "engine/render/core/Image.h"

namespace velmora::FaceDetector {

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Box&, const Box&) = default;
};

// The folder of OpenCV's cascades this build was configured with.
std::filesystem::path defaultCascadeFolder();

// Joins boxes that the detector reports for one face: two boxes are one when
// their overlap covers at least half of the smaller (a box inside another is
// covered whole); the joined box spans both. Repeats until no two overlap so.
std::vector<Box> mergeNestedBoxes(std::vector<Box> boxes);

// Faces in the picture, after merging. 0 when haarcascade_frontalface_alt2.xml is
// missing from the folder or cannot be read. Each thread loads its own classifier
// once per folder (OpenCV's classifiers must not be shared between threads).
int countFaces(const slideengine::Image8& image, const std::filesystem::path& cascadeFolder);

} // namespace velmora::FaceDetector
