// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/RenderTestSupport.h"

#include "engine/render/core/PngWriter.h"
#include "engine/util/FileUrl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace slideengine::test {

namespace {

// Builds synthetic 8-bit RGBA photos, saves them as PNG files, wraps them in slides and projects,
// and measures how far a rendered image is from an expected one. A typical test makes a photo in
// memory, writes it to disk to get a URL, puts that URL in a slide and lets the renderer load it.
// The result then goes to the PSNR calculation, and a failing test can dump both images and their
// difference as evidence. Nothing is shared between calls except the files on disk.
std::uint8_t toByte(double v) {
    // Clamps before narrowing, because the cast would wrap: 300 becomes 255 here, whereas a bare
    // cast gives 44.
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

} // namespace

Image8 makePatternPhoto(int width, int height) {
    Image8 image(width, height);
    const double w = width;
    const double h = height;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            // The division is in double, so u runs from 0 to just under 1 across the row.
            const double u = x / w;
            const double v = y / h;
            double r = 40 + 180 * u;
            double g = 60 + 150 * v;
            double b = 200 - 120 * u * v;
            // Soft discs.
            const double d1 = std::hypot(x - 0.3 * w, y - 0.4 * h) / (0.12 * h);
            const double d2 = std::hypot(x - 0.7 * w, y - 0.65 * h) / (0.18 * h);
            // d1 is the distance from the disc's centre in units of its radius, and this logistic
            // turns it into a weight: 0.98 at half the radius, 0.5 on the edge, falling towards 0
            // outside. Both radii scale with the height alone, so the discs stay round whatever
            // the aspect ratio.
            const double disc1 = 1.0 / (1.0 + std::exp((d1 - 1.0) * 8.0));
            const double disc2 = 1.0 / (1.0 + std::exp((d2 - 1.0) * 6.0));
            r = r * (1 - disc1) + 250 * disc1;
            g = g * (1 - disc1) + 230 * disc1;
            b = b * (1 - disc2) + 20 * disc2;
            // Coarse squares in one corner.
            if (u > 0.75 && v > 0.7 && ((x / 24 + y / 24) % 2 == 0)) {
                r *= 0.35;
                g *= 0.35;
                b *= 0.35;
            }
            row[4 * x + 0] = toByte(r);
            row[4 * x + 1] = toByte(g);
            row[4 * x + 2] = toByte(b);
            row[4 * x + 3] = 255;
        }
    }
    return image;
}

Image8 makeSolidPhoto(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    Image8 image(width, height);
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = r;
        image.pixels[i + 1] = g;
        image.pixels[i + 2] = b;
        image.pixels[i + 3] = 255;
    }
    return image;
}

std::string writePhoto(const std::filesystem::path& path, const Image8& photo) {
    writePng(photo, path.string());
    // The path is made absolute first so that the URL does not depend on the working directory.
    return fileUrlFromPath(std::filesystem::absolute(path));
}

Slide makeSlide(const std::string& imageURL, double duration, LayoutMode layout, MotionKind motion,
                std::optional<TransitionSpec> transition) {
    Slide slide;
    slide.id = Uuid::random();
    slide.imageURL = imageURL;
    slide.duration = duration;
    slide.layout = layout;
    slide.motion = motion;
    slide.transition = transition;
    return slide;
}

Project makeProject(int width, int height, std::vector<Slide> slides, double fadeIn, double fadeOut,
                    std::int64_t fps) {
    Project project;
    project.name = "test";
    project.presetID = "classic";
    project.settings.width = width;
    project.settings.height = height;
    project.settings.fps = fps;
    project.settings.fadeInFromBlack = fadeIn;
    project.settings.fadeOutToBlack = fadeOut;
    project.slides = std::move(slides);
    return project;
}

double psnr(const Image8& a, const Image8& b) {
    // Different sizes score 0 dB, which fails a minimum-PSNR check and keeps the loop below from
    // indexing past the smaller image.
    if (a.width != b.width || a.height != b.height) {
        return 0.0;
    }
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            const double d = double(a.pixels[i + c]) - double(b.pixels[i + c]);
            sum += d * d;
        }
    }
    // Alpha is left out of both the sum and the divisor. If every colour channel is off by one
    // code, the mean is 1 and the result about 48.1 dB.
    const double mse = sum / (double(a.width) * a.height * 3);
    if (mse == 0) {
        return std::numeric_limits<double>::infinity();
    }
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

std::string writeEvidence(const std::string& name, const Image8& actual, const Image8& expected) {
    const char* outDir = std::getenv("VELMORA_TEST_OUTPUT");
    const std::filesystem::path dir = outDir ? std::filesystem::path(outDir)
                                             : std::filesystem::temp_directory_path() / "velmora-test-output";
    std::filesystem::create_directories(dir);
    writePng(actual, (dir / (name + "-actual.png")).string());
    writePng(expected, (dir / (name + "-expected.png")).string());
    // Pixels of images with different sizes do not line up, so then just the two inputs are
    // written.
    if (actual.width == expected.width && actual.height == expected.height) {
        Image8 diff(actual.width, actual.height);
        for (std::size_t i = 0; i < diff.pixels.size(); i += 4) {
            for (int c = 0; c < 3; ++c) {
                // Errors are shown eight times larger: one code becomes 8, and 32 codes or more
                // saturate at 255.
                diff.pixels[i + c] =
                    toByte(8.0 * std::abs(int(actual.pixels[i + c]) - int(expected.pixels[i + c])));
            }
            diff.pixels[i + 3] = 255;
        }
        writePng(diff, (dir / (name + "-difference.png")).string());
    }
    return dir.string();
}

} // namespace slideengine::test
