// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/PngWriter.h"

#include <gtest/gtest.h>

#include "engine/SlideEngineError.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

// Writes an image to a temporary folder, reads it back and expects the same size and bytes, then
// checks that a path in a folder that does not exist and a file that does not exist both throw
// SlideEngineError.
TEST(PngWriterTest, RoundTripsAndReportsFailures) {
    velmora::test::TempDir dir;
    Image8 img(7, 3);
    // Multiplying by an odd number gives all 84 bytes different values, so swapped channels or
    // rows would show.
    for (size_t i = 0; i < img.pixels.size(); ++i)
        img.pixels[i] = static_cast<std::uint8_t>(i * 29 % 256);
    for (size_t i = 3; i < img.pixels.size(); i += 4)
        img.pixels[i] = 255; // straight alpha would not survive transparent pixels exactly
    const std::string path = (dir.path() / "a.png").string();
    writePng(img, path);
    const Image8 back = readPng(path);
    EXPECT_EQ(back.width, 7);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.pixels, img.pixels);

    EXPECT_THROW(writePng(img, (dir.path() / "missing" / "b.png").string()), SlideEngineError);
    EXPECT_THROW(readPng((dir.path() / "none.png").string()), SlideEngineError);
}

} // namespace
} // namespace slideengine
