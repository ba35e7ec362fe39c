// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/SlidePreparer.h"

#include "engine/SlideEngineError.h"
#include "engine/image/ImageLoader.h"
#include "engine/model/Preset.h"
#include "engine/model/Slide.h"
#include "engine/render/PreparedSlide.h"
#include "engine/render/SlideFraming.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/Lanczos.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/Warp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace slideengine {

namespace {

constexpr double kBackdropOversize = 1.05;
constexpr double kBackdropReduction = 0.25; // the backdrop is blurred at a quarter of its size
constexpr double kBackdropSigma = 0.025;    // of the reduced width
constexpr float kBackdropBrightness = 0.8f;
constexpr int kBackdropBandRows = 128;

// Buffers beyond this many pixels (1 GiB of RGBA) are refused instead of attempted:
// far above any real slide, far below what would exhaust memory.
constexpr double kMaxBufferPixels = double(1u << 28);

// "pixel buffer (64.0, 48.0)"
SlideEngineError pixelBufferFailure(double width, double height) {
    char text[96];
    std::snprintf(text, sizeof text, "pixel buffer (%.1f, %.1f)", width, height);
    return SlideEngineError::renderFailed(text);
}

// Checks a buffer size before it is allocated, so that an absurd photo shape
// fails with a render error rather than exhausting memory or overflowing.
void checkBufferSize(double width, double height) {
    if (!(width >= 1.0) || !(height >= 1.0) || width * height > kMaxBufferPixels) {
        throw pixelBufferFailure(width, height);
    }
}

bool isOpaque(const Image8& image) {
    for (std::size_t i = 3; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] != 255) {
            return false;
        }
    }
    return true;
}

FramedLayout framedLayout(LayoutMode mode) {
    return mode == LayoutMode::fitBlurredBackground ? FramedLayout::fit : FramedLayout::fill;
}

double headroomOf(const MotionKind& motion) {
    const KenBurns* kenBurns = motion.asKenBurns();
    return kenBurns ? kenBurns->maxScale() : 1.0;
}

} // namespace

SlidePreparer::SlidePreparer(ThreadPool& pool, const RenderSettings& settings)
    : m_pool(pool), m_settings(settings) {}

int SlidePreparer::maxPixelSize() const {
    return static_cast<int>(static_cast<double>(std::max(m_settings.width, m_settings.height)) * 2.0);
}

LayoutMode SlidePreparer::resolvedLayout(LayoutMode requested, int imageWidth, int imageHeight) const {
    if (requested != LayoutMode::automatic) {
        return requested;
    }
    // The random preset's threshold, whatever preset the project came from.
    const bool fills = autoLayoutFills({double(imageWidth), double(imageHeight)}, m_settings.size(),
                                       Preset::random().fillThreshold);
    return fills ? LayoutMode::fill : LayoutMode::fitBlurredBackground;
}

std::shared_ptr<const PreparedSlide> SlidePreparer::prepare(const Slide& slide) const {
    std::optional<Image8> photo = ImageLoader::loadDownsampled(slide.imageURL, maxPixelSize());
    if (!photo || photo->empty()) {
        throw SlideEngineError::cannotLoadImage(slide.imageURL,
                                                ImageLoader::unreadableReason(slide.imageURL));
    }
    const Size image{double(photo->width), double(photo->height)};
    const Size frame{double(m_settings.width), double(m_settings.height)};

    auto prepared = std::make_shared<PreparedSlide>();
    prepared->layout = resolvedLayout(slide.layout, photo->width, photo->height);
    const FramedLayout layout = framedLayout(prepared->layout);
    const double scale = preparationScale(layout, image, frame, headroomOf(slide.motion));
    prepared->main = resampleAndRender(*photo, scale);
    if (layout == FramedLayout::fit) {
        // The photo is not needed after this: the backdrop crops it where it lies.
        prepared->background = renderBlurredBackground(std::move(*photo));
    }
    prepared->opaque = isOpaque(prepared->main) && (!prepared->background || isOpaque(*prepared->background));
    return prepared;
}

Image8 SlidePreparer::resampleAndRender(const Image8& photo, double scale) const {
    if (!(scale > 0.0) || !std::isfinite(scale)) {
        throw SlideEngineError::renderFailed("lanczos");
    }
    const double width = std::ceil(photo.width * scale - 1e-6);
    const double height = std::ceil(photo.height * scale - 1e-6);
    checkBufferSize(width, height);
    Image8 baked;
    try {
        lanczosScale(photo, scale, baked, m_pool);
    } catch (const std::bad_alloc&) {
        throw pixelBufferFailure(width, height);
    }
    if (baked.empty()) {
        throw SlideEngineError::renderFailed("lanczos");
    }
    return baked;
}

Image8 SlidePreparer::renderBlurredBackground(Image8 photo) const {
    const double bw = kBackdropOversize * double(m_settings.width);
    const double bh = kBackdropOversize * double(m_settings.height);
    const double qw = kBackdropReduction * bw;
    const double qh = kBackdropReduction * bh;
    const double outWidth = std::ceil(bw - 1e-6);
    const double outHeight = std::ceil(bh - 1e-6);
    checkBufferSize(outWidth, outHeight);
    try {
        // Aspect-fill the photo into the quarter canvas, centred. Only the part
        // that lands on the canvas is resampled (with room for the filter), so
        // a photo far from the frame's shape never grows into a huge image.
        const double k = std::max(qw / photo.width, qh / photo.height);
        const double margin = std::ceil(3.0 / std::min(k, 1.0)) + 1.0;
        const double visibleWidth = std::min<double>(photo.width, qw / k);
        const double visibleHeight = std::min<double>(photo.height, qh / k);
        const int x0 = static_cast<int>(std::max(0.0, std::floor((photo.width - visibleWidth) / 2 - margin)));
        const int x1 = static_cast<int>(
            std::min<double>(photo.width, std::ceil((photo.width + visibleWidth) / 2 + margin)));
        const int y0 =
            static_cast<int>(std::max(0.0, std::floor((photo.height - visibleHeight) / 2 - margin)));
        const int y1 = static_cast<int>(
            std::min<double>(photo.height, std::ceil((photo.height + visibleHeight) / 2 + margin)));
        // Cut to the visible part in place (each row moves towards the start,
        // never over rows still to move): a copy would be a second photo in memory.
        const int photoWidth = photo.width, photoHeight = photo.height;
        Image8 visible = std::move(photo);
        const int visibleColumns = x1 - x0;
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* from = visible.pixels.data() + (std::size_t(y) * photoWidth + x0) * 4;
            std::memmove(visible.pixels.data() + std::size_t(y - y0) * visibleColumns * 4, from,
                         std::size_t(visibleColumns) * 4);
        }
        visible.width = visibleColumns;
        visible.height = y1 - y0;
        visible.pixels.resize(std::size_t(visible.width) * visible.height * 4);
        Image8 reduced8;
        lanczosScale(visible, k, reduced8, m_pool);
        if (reduced8.empty()) {
            throw SlideEngineError::renderFailed("bg");
        }
        ImageF reduced;
        toLinear(reduced8, reduced, m_pool);
        ImageF quarter(static_cast<int>(std::ceil(qw - 1e-6)), static_cast<int>(std::ceil(qh - 1e-6)));
        // The resampled part starts at its top-left corner (rows run top down);
        // place that corner where it sits in the whole, centred, scaled photo.
        const AffineTransform centre = AffineTransform::translation(
            (qw - photoWidth * k) / 2.0 + x0 * k, (qh + photoHeight * k) / 2.0 - y0 * k - reduced.height);
        drawTransformed(reduced, centre, quarter, m_pool, {EdgeMode::clamp, BlendMode::replace, 1.0f});

        // Edges extend outwards, so the blur does not darken the borders.
        ImageF blurred;
        gaussianBlur(quarter, blurred, kBackdropSigma * qw, EdgeMode::clamp, m_pool);
        scaleChannels(blurred, kBackdropBrightness, 1.0f, blurred, m_pool);

        // Enlarged and baked a band of rows at a time: the whole backdrop in
        // float would be a frame and a half of memory for every slide prepared.
        const int width = static_cast<int>(outWidth);
        const int height = static_cast<int>(outHeight);
        Image8 baked(width, height);
        ImageF band;
        Image8 band8;
        for (int first = 0; first < height; first += kBackdropBandRows) {
            band.resize(width, std::min(kBackdropBandRows, height - first));
            drawTransformed(blurred, AffineTransform::scale(4.0, 4.0), FrameRows{band, first, height}, m_pool,
                            {EdgeMode::clamp, BlendMode::replace, 1.0f});
            toSrgb8(band, band8, m_pool);
            std::copy(band8.pixels.begin(), band8.pixels.end(), baked.row(first));
        }
        return baked;
    } catch (const std::bad_alloc&) {
        throw pixelBufferFailure(outWidth, outHeight);
    }
}

} // namespace slideengine
