// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/OverlayRenderer.h"

#include "engine/image/ImageLoader.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/Geometry.h"
#include "engine/render/core/Lanczos.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace slideengine {

namespace {

TextAlignment alignmentOf(OverlayAnchor anchor) {
    const double ux = unit(anchor).x;
    return ux < 0.25 ? TextAlignment::left : ux > 0.75 ? TextAlignment::right : TextAlignment::center;
}

std::array<double, 4> components(const RGBAColor& c) {
    return {c.r, c.g, c.b, c.a};
}

// Columns [0, fraction * width) of src; the column cut through keeps that
// share of its alpha, so a wipe moves smoothly rather than a pixel at a time.
Image8 wipeCrop(const Image8& src, double fraction) {
    const double visible = std::clamp(fraction, 0.0, 1.0) * src.width;
    const int whole = static_cast<int>(std::floor(visible));
    const double part = visible - whole;
    const int width = std::min(src.width, whole + (part > 0 ? 1 : 0));
    Image8 out(std::max(width, 1), src.height);
    if (width <= 0) return out;
    for (int y = 0; y < src.height; ++y) {
        std::copy_n(src.row(y), static_cast<std::size_t>(width) * 4, out.row(y));
        if (width > whole) {
            std::uint8_t& a = out.row(y)[4 * whole + 3];
            a = static_cast<std::uint8_t>(std::lround(a * part));
        }
    }
    return out;
}

// Source-over of src with its lower-left corner on a whole pixel (x, y) of dst:
// the resting case of every layer and the logo. It gives exactly what the
// image core's warp gives for a whole-pixel translation, but works only on the
// rows the bitmap covers, so they are spread over the whole pool.
float texel(const float* p, int c, const float*) {
    return p[c];
}
float texel(const std::uint8_t* p, int c, const float* lut) {
    return c == 3 ? p[3] * (1.0f / 255.0f) : lut[p[c]] * (p[3] * (1.0f / 255.0f));
}

template <class Image>
void blitOver(const Image& src, int x, int y, float opacity, const FrameRows& frame, ThreadPool& pool) {
    ImageF& dst = frame.rows;
    // Frame row of src's top row, then the same among the rows held.
    const int top = frame.frameHeight - (y + src.height) - frame.firstRow;
    const int r0 = std::max(0, -top);
    const int r1 = std::min(src.height, dst.height - top);
    const int c0 = std::max(0, -x);
    const int c1 = std::min(src.width, dst.width - x);
    if (r0 >= r1 || c0 >= c1) return;
    const float* lut = srgbDecodeTable();
    pool.parallelFor(
        r1 - r0,
        [&](int begin, int end) {
            for (int r = r0 + begin; r < r0 + end; ++r) {
                const auto* s = src.row(r);
                float* d = dst.row(top + r);
                for (int c = c0; c < c1; ++c) {
                    const auto* p = s + 4 * c;
                    float v[4] = {texel(p, 0, lut), texel(p, 1, lut), texel(p, 2, lut), texel(p, 3, lut)};
                    if (opacity != 1.0f)
                        for (float& k : v)
                            k *= opacity;
                    if (v[3] == 0.0f && v[0] == 0.0f && v[1] == 0.0f && v[2] == 0.0f) continue;
                    float* q = d + 4 * (x + c);
                    const float inv = 1.0f - v[3];
                    for (int k = 0; k < 4; ++k)
                        q[k] = v[k] + q[k] * inv;
                }
            }
        },
        8);
}

// Draws src under transform over dst: a whole-pixel move is a plain blit,
// anything else is resampled by the image core.
template <class Image>
void place(const Image& src, const AffineTransform& t, const FrameRows& dst, ThreadPool& pool,
           float opacity) {
    if (t.a == 1 && t.d == 1 && t.b == 0 && t.c == 0 && t.tx == std::floor(t.tx) &&
        t.ty == std::floor(t.ty) && std::abs(t.tx) < 1e8 && std::abs(t.ty) < 1e8) {
        blitOver(src, static_cast<int>(t.tx), static_cast<int>(t.ty), opacity, dst, pool);
        return;
    }
    drawTransformed(src, t, dst, pool, WarpOptions{EdgeMode::transparent, BlendMode::over, opacity});
}

// Every buffer a logo needs is checked against this many pixels before it is
// allocated, as slides are: a logo is decoded at up to four times its height
// (16 times its area), and a square one at the frame's full height stays well
// inside, while a sliver (518 x 1 scaled to 130 pixels high is 67 000 wide)
// is skipped instead of exhausting memory. Never above 2^26 (1 GiB of float RGBA).
double maxLogoBufferPixels(int W, int H) {
    return std::min(16.0 * W * H, double(1u << 26));
}

std::optional<OverlayRenderer::PlacedLogo> makeLogo(const LogoOverlay& logo, int W, int H, ThreadPool& pool) {
    const double lh = std::max(std::min(logo.size, 1.0) * H, 8.0);
    const double maxPixels = std::floor(4.0 * lh);
    if (!(maxPixels >= 1.0 && maxPixels <= 1e6)) return std::nullopt;
    std::optional<Image8> decoded = ImageLoader::loadDownsampled(logo.url, static_cast<int>(maxPixels));
    if (!decoded || decoded->empty()) return std::nullopt;

    // The resampler clamps at the edges, which would stretch a partly covered
    // last row to full; a transparent border keeps the exact size.
    const double scale = lh / decoded->height;
    const int pad = static_cast<int>(std::ceil(3.0 / std::min(scale, 1.0))) + 1;
    const double paddedWidth = decoded->width + 2.0 * pad;
    const double paddedHeight = decoded->height + 2.0 * pad;
    const double bound = maxLogoBufferPixels(W, H);
    const auto fits = [bound](double width, double height) { return width * height <= bound; };
    // The resampled image is a little larger than padded x scale, the placed one than the logo.
    if (!fits(paddedWidth, paddedHeight) || !fits(paddedWidth * scale + 2, paddedHeight * scale + 2) ||
        !fits(decoded->width * scale + 3, lh + 3))
        return std::nullopt;
    Image8 padded(decoded->width + 2 * pad, decoded->height + 2 * pad);
    for (int y = 0; y < decoded->height; ++y)
        std::copy_n(decoded->row(y), static_cast<std::size_t>(decoded->width) * 4,
                    padded.row(y + pad) + 4 * pad);
    ImageF linear;
    toLinear(padded, linear, pool);
    ImageF scaled;
    lanczosScale(linear, scale, scaled, pool);
    // An opacity outside 0...1 would give premultiplied values the source-over
    // cannot take (alpha above 1 darkens what lies beneath), so it is clamped.
    const double opacity = std::isnan(logo.opacity) ? 0.0 : std::clamp(logo.opacity, 0.0, 1.0);
    scaleChannels(scaled, 1.0f, static_cast<float>(opacity), scaled, pool);

    const double w = decoded->width * scale;
    const double h = lh;
    const double m = logo.margin * std::min(W, H);
    const Vec2 u = unit(logo.anchor);
    const double x = m + u.x * (W - 2 * m) - u.x * w;
    const double y = H - (m + u.y * (H - 2 * m)) - (1 - u.y) * h;
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > 1e7 || std::abs(y) > 1e7) return std::nullopt;

    // Baked on the frame's pixel grid, so every frame only copies it.
    OverlayRenderer::PlacedLogo placed;
    placed.x = static_cast<int>(std::floor(x)) - 1;
    placed.y = static_cast<int>(std::floor(y)) - 1;
    placed.image = ImageF(static_cast<int>(std::ceil(x + w)) - placed.x + 1,
                          static_cast<int>(std::ceil(y + h)) - placed.y + 1);
    // Where the logo's lower-left corner lies inside the resampled, padded image.
    const double innerX = pad * scale;
    const double innerY = scaled.height - pad * scale - h;
    drawTransformed(scaled, AffineTransform::translation(x - innerX - placed.x, y - innerY - placed.y),
                    placed.image, pool, WarpOptions{EdgeMode::transparent, BlendMode::replace, 1.0f});
    return placed;
}

} // namespace

OverlayRenderer::OverlayRenderer(const Project& project, const Timeline& timeline)
    : m_width(static_cast<int>(std::clamp<std::int64_t>(project.settings.width, 0, 1 << 16))),
      m_height(static_cast<int>(std::clamp<std::int64_t>(project.settings.height, 0, 1 << 16))) {
    const auto& entries = timeline.entries();
    for (std::size_t i = 0; i < project.slides.size() && i < entries.size(); ++i) {
        for (const TextLayer& layer : project.slides[i].texts) {
            if (TextRasterizer::isBlank(layer.text)) continue;
            m_actives.push_back({layer,
                                 textWindow(entries[i].holdStart, entries[i].holdDuration, layer.delay),
                                 TextRasterizer::graphemeCount(layer.text)});
        }
    }
    if (!m_actives.empty()) m_rasterizer = std::make_unique<TextRasterizer>();
    if (project.logo && m_width > 0 && m_height > 0) {
        // A logo that cannot be drawn is left out; building never fails.
        try {
            ThreadPool pool(1);
            m_logo = makeLogo(*project.logo, m_width, m_height, pool);
        } catch (const std::bad_alloc&) {
            m_logo.reset();
        }
    }
}

OverlayRenderer::~OverlayRenderer() = default;

std::shared_ptr<const TextBitmap> OverlayRenderer::textImage(const TextLayer& layer, int visibleCount) const {
    if (!m_rasterizer) return nullptr;
    TextBitmapRequest key;
    key.text = layer.text;
    key.font = layer.font;
    key.bold = layer.bold;
    key.size = layer.size;
    key.color = components(layer.color);
    key.alignment = alignmentOf(layer.anchor);
    key.shadow = layer.shadow;
    key.outline = layer.outline;
    key.background = layer.background;
    key.backgroundColor = components(layer.backgroundColor);
    key.visibleCount = visibleCount;
    key.frameWidth = m_width;
    key.frameHeight = m_height;
    if (auto cached = m_cache.find(key)) return cached;
    std::optional<TextBitmap> drawn = m_rasterizer->render(key);
    if (!drawn) return nullptr;
    auto bitmap = std::make_shared<const TextBitmap>(std::move(*drawn));
    m_cache.store(key, bitmap);
    return bitmap;
}

OverlayRenderer::Position OverlayRenderer::textHomePosition(OverlayAnchor anchor, int w, int h) const {
    const double W = m_width;
    const double H = m_height;
    const double mx = 0.06 * W;
    const double my = 0.07 * H;
    const Vec2 u = unit(anchor);
    const double x = mx + u.x * (W - 2 * mx) - u.x * w;
    const double y = H - (my + u.y * (H - 2 * my)) - (1 - u.y) * h;
    // Whole pixels, so resting text is copied rather than resampled.
    return {static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
}

std::shared_ptr<const TextBitmap> OverlayRenderer::placeText(const Active& active,
                                                             const TextFrameState& state,
                                                             AffineTransform& transform) const {
    std::shared_ptr<const TextBitmap> bitmap = textImage(active.layer, state.visibleCount);
    if (!bitmap || bitmap->image.empty()) return nullptr;
    const int w = bitmap->image.width;
    const int h = bitmap->image.height;
    const Position home = textHomePosition(active.layer.anchor, w, h);
    transform = AffineTransform{};
    if (state.scale != 1.0) transform = AffineTransform::scaleAbout({w / 2.0, h / 2.0}, state.scale);
    transform = transform.then(AffineTransform::translation(home.x + state.dx, home.y + state.dy));
    return bitmap;
}

void OverlayRenderer::drawText(const Active& active, const TextFrameState& state, const FrameRows& frame,
                               ThreadPool& pool) const {
    AffineTransform transform;
    const std::shared_ptr<const TextBitmap> bitmap = placeText(active, state, transform);
    if (!bitmap) return;
    WarpOptions options;
    options.opacity = state.alpha < 0.999 ? static_cast<float>(std::max(state.alpha, 0.0)) : 1.0f;
    if (options.opacity <= 0.0f) return;

    if (state.blurSigma > 0) {
        ImageF linear;
        toLinear(bitmap->image, linear, pool);
        ImageF blurred;
        gaussianBlur(linear, blurred, state.blurSigma, EdgeMode::clamp, pool);
        place(blurred, transform, frame, pool, options.opacity);
    } else if (state.wipeFraction < 1.0) {
        if (state.wipeFraction <= 0.0) return;
        place(wipeCrop(bitmap->image, state.wipeFraction), transform, frame, pool, options.opacity);
    } else {
        place(bitmap->image, transform, frame, pool, options.opacity);
    }
}

void OverlayRenderer::apply(ImageF& frame, double t, ThreadPool& pool) const {
    apply(FrameRows::whole(frame), t, pool);
}

void OverlayRenderer::apply(const FrameRows& frame, double t, ThreadPool& pool) const {
    if (isEmpty() || frame.rows.empty()) return;
    for (const Active& active : m_actives) {
        const std::optional<TextFrameState> state =
            textFrameState(active.layer.effect, active.characterCount, active.window, t, active.layer.size,
                           m_width, m_height);
        if (state) drawText(active, *state, frame, pool);
    }
    if (m_logo) blitOver(m_logo->image, m_logo->x, m_logo->y, 1.0f, frame, pool);
}

PixelRect OverlayRenderer::rowsTouched(double t) const {
    int first = m_height, end = 0;
    auto add = [&](double low, double high) { // engine y, bottom up
        if (!(high > low)) return;
        // One row more each side for the bilinear footprint.
        const double top = std::clamp(std::floor(m_height - high) - 1, 0.0, double(m_height));
        const double bottom = std::clamp(std::ceil(m_height - low) + 1, 0.0, double(m_height));
        first = std::min(first, static_cast<int>(top));
        end = std::max(end, static_cast<int>(bottom));
    };
    for (const Active& active : m_actives) {
        const std::optional<TextFrameState> state =
            textFrameState(active.layer.effect, active.characterCount, active.window, t, active.layer.size,
                           m_width, m_height);
        if (!state) continue;
        AffineTransform transform;
        const std::shared_ptr<const TextBitmap> bitmap = placeText(active, *state, transform);
        if (!bitmap) continue;
        const double w = bitmap->image.width, h = bitmap->image.height;
        double low = INFINITY, high = -INFINITY;
        for (const PointD corner : {PointD{0, 0}, PointD{w, 0}, PointD{0, h}, PointD{w, h}}) {
            const double y = transform.apply(corner).y;
            low = std::min(low, y);
            high = std::max(high, y);
        }
        add(low, high);
    }
    if (m_logo) add(m_logo->y, m_logo->y + m_logo->image.height);
    if (first >= end) return {};
    return {0, m_width, first, end};
}

bool OverlayRenderer::prepareRows(double t) const {
    for (const Active& active : m_actives) {
        const std::optional<TextFrameState> state =
            textFrameState(active.layer.effect, active.characterCount, active.window, t, active.layer.size,
                           m_width, m_height);
        if (!state) continue;
        if (state->blurSigma > 0) return false;
        textImage(active.layer, state->visibleCount);
    }
    return true;
}

} // namespace slideengine
