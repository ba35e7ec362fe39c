// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/PngWriter.h"

#include <algorithm>
#include <cstring>

#include "engine/SlideEngineError.h"
#include "engine/image/detail/Vips.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/util/FileUrl.h"

namespace slideengine {
namespace {

// Saves and loads RGBA images through libvips, turning its failures into SlideEngineError. The
// float overload of writePng encodes to 8 bits and then shares the byte path. readPng brings what
// it opened to sRGB, four bands and bytes, in that order, before copying the pixels out. libvips
// appends to one error buffer, so a failed call is followed by emptying it; saving puts that text
// in the exception, reading drops it.
std::string vipsErrorText() {
    std::string text = vips_error_buffer();
    vips_error_clear();
    return text;
}

} // namespace

void writePng(const Image8& image, const std::string& path) {
    if (image.empty() || !vips::ensureStarted()) throw SlideEngineError::renderFailed("png " + path);
    // libvips refers to this memory without copying it, so the pixels must stay alive and
    // unchanged until the save below has finished.
    vips::ImagePtr wrapped(vips_image_new_from_memory(image.pixels.data(), image.pixels.size(), image.width,
                                                      image.height, 4, VIPS_FORMAT_UCHAR));
    if (!wrapped) throw SlideEngineError::renderFailed("png " + path + ": " + vipsErrorText());
    wrapped->Type = VIPS_INTERPRETATION_sRGB;
    if (vips_pngsave(wrapped.get(), path.c_str(), "compression", 9, nullptr) != 0)
        throw SlideEngineError::renderFailed("png " + path + ": " + vipsErrorText());
}

void writePng(const ImageF& image, const std::string& path, ThreadPool& pool) {
    Image8 encoded;
    toSrgb8(image, encoded, pool);
    writePng(encoded, path);
}

Image8 readPng(const std::string& path) {
    if (!vips::ensureStarted()) throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
    VipsImage* raw = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    if (!raw) {
        vips_error_clear();
        throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
    }
    vips::ImagePtr image(raw);
    VipsImage* out = nullptr;
    if (vips_colourspace(image.get(), &out, VIPS_INTERPRETATION_sRGB, nullptr) != 0) {
        vips_error_clear();
        throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
    }
    // The operation keeps its own reference to its input, so ours can be dropped here and out
    // reused for the next step.
    image.reset(out);
    // Three bands mean no alpha, so an opaque one is appended: 300 bytes of RGB become 400.
    if (image->Bands == 3) {
        if (vips_bandjoin_const1(image.get(), &out, 255.0, nullptr) != 0) {
            vips_error_clear();
            throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
        }
        image.reset(out);
    }
    if (vips_cast_uchar(image.get(), &out, nullptr) != 0) {
        vips_error_clear();
        throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
    }
    image.reset(out);
    if (image->Bands != 4) {
        throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
    }
    size_t size = 0;
    // libvips evaluates lazily, so a damaged file may open without error and fail only here, when
    // the pixels are computed.
    vips::GMemory<void> memory(vips_image_write_to_memory(image.get(), &size));
    if (!memory) {
        vips_error_clear();
        throw SlideEngineError::cannotLoadImage(fileUrlFromPath(path));
    }
    Image8 result(image->Xsize, image->Ysize);
    std::memcpy(result.pixels.data(), memory.get(), std::min(size, result.pixels.size()));
    return result;
}

} // namespace slideengine
