// SPDX-License-Identifier: GPL-3.0-or-later
// Small photos made by the tests, and a way to wait for the model's background work.
#pragma once

#include <filesystem>
#include <string>

namespace velmora::test {

// A JPEG of one colour.
void writeJpeg(const std::filesystem::path& path, int width, int height);

// The file URL of a path.
std::string urlOf(const std::filesystem::path& path);

// Waits for every job on the thread pool, and delivers the results they posted to
// the main thread, until no work is left (jobs may start follow-up jobs).
void finishBackgroundWork();

} // namespace velmora::test
