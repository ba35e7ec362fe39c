// SPDX-License-Identifier: GPL-3.0-or-later
// Small synthetic photos and projects for the renderer's tests, and image
// comparison that leaves evidence behind when it fails.
#pragma once

#include "engine/model/Project.h"
#include "engine/render/core/Image.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace slideengine::test {

// Smooth colour gradients, soft discs and coarse squares: detail a resampler
// must keep, without the fine patterns on which any two resamplers disagree.
Image8 makePatternPhoto(int width, int height);
// One opaque colour (sRGB codes).
Image8 makeSolidPhoto(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

// Writes the photo as PNG and returns its file URL.
std::string writePhoto(const std::filesystem::path& path, const Image8& photo);

Slide makeSlide(const std::string& imageURL, double duration, LayoutMode layout = LayoutMode::fill,
                MotionKind motion = MotionKind::none(),
                std::optional<TransitionSpec> transition = std::nullopt);
Project makeProject(int width, int height, std::vector<Slide> slides, double fadeIn = 0, double fadeOut = 0,
                    std::int64_t fps = 30);

// Peak signal-to-noise ratio over red, green and blue, in dB (infinite when equal).
double psnr(const Image8& a, const Image8& b);
// Writes actual, expected and their amplified difference as PNGs into the test
// output folder; returns where, for the failure message.
std::string writeEvidence(const std::string& name, const Image8& actual, const Image8& expected);

} // namespace slideengine::test
