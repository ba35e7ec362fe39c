// SPDX-License-Identifier: GPL-3.0-or-later
// The generated test photos and music, shared by every test. Generating them
// takes seconds, so they are made once per test build and kept beside the test
// program (CTest starts one process per test); later calls, in this process or
// another, get the same files. Treat them as read-only: a test that changes a
// folder copies the photos into its own TempDir first (copyTestPhotos).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::test {

struct TestPhotos {
    std::filesystem::path folder;             // holds the six photos and nothing else
    std::vector<std::filesystem::path> paths; // in TestAssetGenerator::specs() order
    std::vector<std::string> urls;            // file URLs of the same photos
};

// The six photos of TestAssetGenerator, generated on first use.
const TestPhotos& testPhotos();

// A music file of the given length (16-bit PCM stereo 44.1 kHz WAV), generated
// on first use of each length.
std::filesystem::path testMusic(double seconds);
std::string testMusicUrl(double seconds);

// Copies the six photos into folder (created when missing) and returns their
// paths there, in specs() order.
std::vector<std::filesystem::path> copyTestPhotos(const std::filesystem::path& folder);

} // namespace velmora::test
