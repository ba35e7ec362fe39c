// SPDX-License-Identifier: GPL-3.0-or-later
// PNG files for debugging and for test evidence.
#pragma once

#include <string>

#include "engine/render/core/Image.h"

namespace slideengine {

class ThreadPool;

// Writes an 8-bit sRGB RGBA image. Throws SlideEngineError::renderFailed when the
// file cannot be written.
void writePng(const Image8& image, const std::string& path);
// Writes a linear frame as sRGB.
void writePng(const ImageF& image, const std::string& path, ThreadPool& pool);
// Reads a PNG (or any format the image library knows) as 8-bit sRGB RGBA.
// Throws SlideEngineError::cannotLoadImage when it cannot be read.
Image8 readPng(const std::string& path);

} // namespace slideengine
