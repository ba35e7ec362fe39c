// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/TextRasterizer.h"

#include "engine/render/core/GaussianBlur.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/render/core/Warp.h"
#include "engine/render/overlay/detail/PangoCairo.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>

namespace slideengine {

namespace pc = pangocairo;

// Turns a text request into an 8-bit bitmap with straight alpha, using Pango and Cairo, and gives
// requests the equality and hash that a cache key needs. render cleans the text, works out how
// many of its bytes are visible, lays out the whole text under the Impl lock, then paints
// background, shadow, outline and glyphs in that order. The font map, context and family list are
// built once in Impl and shared by all renders. Offsets are taken from the cleaned text, which is
// also what the layout receives, so the two agree.
bool TextBitmapRequest::operator==(const TextBitmapRequest& o) const {
    // Comparing bits keeps equality in step with the hash, which mixes the same bits. With a plain
    // ==, 0.0 and -0.0 would be equal keys with different hashes, and a NaN would never match
    // itself.
    auto same = [](double a, double b) {
        return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
    };
    auto sameColor = [&](const std::array<double, 4>& a, const std::array<double, 4>& b) {
        return same(a[0], b[0]) && same(a[1], b[1]) && same(a[2], b[2]) && same(a[3], b[3]);
    };
    return text == o.text && font == o.font && bold == o.bold && same(size, o.size) &&
           sameColor(color, o.color) && alignment == o.alignment && shadow == o.shadow &&
           outline == o.outline && background == o.background &&
           sameColor(backgroundColor, o.backgroundColor) && visibleCount == o.visibleCount &&
           frameWidth == o.frameWidth && frameHeight == o.frameHeight;
}

std::size_t TextBitmapRequestHash::operator()(const TextBitmapRequest& r) const {
    std::size_t h = std::hash<std::string>{}(r.text);
    // The shifts of h make the order of the calls count, so swapping the text and background
    // colours normally changes the hash.
    auto mix = [&h](std::uint64_t v) {
        h ^= std::hash<std::uint64_t>{}(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    };
    mix(std::hash<std::string>{}(r.font));
    mix(std::bit_cast<std::uint64_t>(r.size));
    for (double c : r.color)
        mix(std::bit_cast<std::uint64_t>(c));
    for (double c : r.backgroundColor)
        mix(std::bit_cast<std::uint64_t>(c));
    // The four flags take bits 0 to 3 and the alignment starts at bit 4: bold and outline with
    // alignment value 1 give 1 + 4 + 16 = 21.
    mix((r.bold ? 1u : 0u) | (r.shadow ? 2u : 0u) | (r.outline ? 4u : 0u) | (r.background ? 8u : 0u) |
        (static_cast<unsigned>(r.alignment) << 4));
    mix(static_cast<std::uint32_t>(r.visibleCount));
    // The inner 32-bit casts stop a negative height from spreading its sign into the half that
    // holds the width.
    mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(r.frameWidth)) << 32) |
        static_cast<std::uint32_t>(r.frameHeight));
    return h;
}

namespace {

// fontconfig's first initialisation is not thread-safe; every font map of the
// process is created after this has run once.
void initialiseFontconfigOnce() {
    static std::once_flag once;
    std::call_once(once, [] { FcInit(); });
}

// Invalid bytes are replaced by U+FFFD, which takes three bytes, so the result can be longer than
// the input. Offsets must come from the returned string, not from the original.
std::string validUtf8(std::string_view text) {
    pc::GString valid(g_utf8_make_valid(text.data(), static_cast<gssize>(text.size())));
    return std::string(valid.get());
}

// Byte offsets of the grapheme cluster boundaries after position 0.
std::vector<std::size_t> graphemeEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    const glong chars = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    if (chars <= 0) return ends;
    // Pango describes the positions between characters, so n characters need n + 1 entries.
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("vi"),
                        attrs.data(), static_cast<int>(attrs.size()));
    const char* p = text.data();
    for (glong i = 1; i <= chars; ++i) {
        p = g_utf8_next_char(p);
        // Entry i describes the position after i characters. For "e", a combining accent (two
        // bytes) and "x" the ends are 3 and 4: the accent does not start a cluster. The last
        // position is added whatever Pango says, so the final end is the text's length.
        if (attrs[static_cast<std::size_t>(i)].is_cursor_position || i == chars)
            ends.push_back(static_cast<std::size_t>(p - text.data()));
    }
    return ends;
}

// Folds case byte by byte. The unsigned char parameter matters, because tolower is undefined for
// the negative values that a signed char gives to non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Gaussian blur of one 8-bit plane through the image core. The plane is the
// shadow's alpha and has transparent borders, so the edge mode does not matter.
void blurPlane(std::uint8_t* data, int width, int height, int stride, double sigma) {
    if (sigma <= 0.0 || width <= 0 || height <= 0) return;
    ImageF plane(width, height);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = data + static_cast<std::size_t>(y) * stride;
        float* dst = plane.row(y);
        // Only channel 3 carries the plane, both here and when it is read back below; the colour
        // channels are ignored.
        for (int x = 0; x < width; ++x)
            dst[4 * x + 3] = src[x] * (1.0f / 255.0f);
    }
    ImageF blurred;
    ThreadPool serial(1); // the rasteriser runs on whichever thread missed the cache
    gaussianBlur(plane, blurred, sigma, EdgeMode::transparent, serial);
    for (int y = 0; y < height; ++y) {
        const float* src = blurred.row(y);
        std::uint8_t* dst = data + static_cast<std::size_t>(y) * stride;
        // Rounding and clamping come before the narrowing, so a float slightly above 1 cannot wrap
        // round to a small byte.
        for (int x = 0; x < width; ++x)
            dst[x] = static_cast<std::uint8_t>(std::clamp(std::lround(src[4 * x + 3] * 255.0f), 0L, 255L));
    }
}

void roundedRectangle(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap: w = 100, h = 20, r =
    // 15 is drawn with r = 10.
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    // Without a new sub-path, Cairo would join the current point to the first arc with a line. The
    // straight sides come from the same joining between one arc and the next.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Draws (or adds to the path) every glyph of the layout whose cluster starts
// before visibleBytes. Hidden glyphs keep their place because the layout is
// always that of the whole text; only their drawing is skipped.
void emitGlyphs(cairo_t* cr, PangoLayout* layout, double originX, double originY, std::size_t visibleBytes,
                bool asPath) {
    pc::LayoutIter iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        // Pango returns a null run at the end of each line. In a do-while loop, continue goes to
        // the condition, so the iterator still advances.
        if (!run) continue;
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
        const int baseline = pango_layout_iter_get_baseline(iter.get());
        // The run belongs to the layout, which is drawn up to three times in one render, so glyphs
        // are blanked in a copy.
        pc::GlyphString glyphs(pango_glyph_string_copy(run->glyphs));
        bool any = false;
        for (int i = 0; i < glyphs->num_glyphs; ++i) {
            // log_clusters counts bytes from the start of the item, so the item's offset is added:
            // offset 6 and cluster 3 give byte 9, which is drawn only when visibleBytes is at
            // least 10.
            const auto byte = static_cast<std::size_t>(run->item->offset + glyphs->log_clusters[i]);
            if (byte >= visibleBytes)
                glyphs->glyphs[i].glyph = PANGO_GLYPH_EMPTY;
            else
                any = true;
        }
        if (!any) continue;
        // Glyph strings are drawn from the left end of their baseline, not from a top corner.
        // Extents are in Pango units and are divided down to pixels.
        cairo_move_to(cr, originX + static_cast<double>(logical.x) / PANGO_SCALE,
                      originY + static_cast<double>(baseline) / PANGO_SCALE);
        if (asPath)
            pango_cairo_glyph_string_path(cr, run->item->analysis.font, glyphs.get());
        else
            pango_cairo_show_glyph_string(cr, run->item->analysis.font, glyphs.get());
    } while (pango_layout_iter_next_run(iter.get()));
}

} // namespace

struct TextRasterizer::Impl {
    std::mutex lock; // guards every Pango object below
    pc::Object<PangoFontMap> fontMap;
    pc::Object<PangoContext> context;
    // familiesLower answers whether a family is installed, and families keeps the spelling to hand
    // back. These and fallback are filled in the constructor and only read afterwards, which is
    // why resolvedFamily takes no lock.
    std::set<std::string> familiesLower;
    std::vector<std::string> families;
    std::string fallback;

    Impl() {
        initialiseFontconfigOnce();
        fontMap.reset(pango_cairo_font_map_new());
        context.reset(pango_font_map_create_context(fontMap.get()));
        pc::FontOptions options(cairo_font_options_create());
        // Unhinted outlines and metrics: glyph advances scale exactly with the
        // size, so a layout at 720p is the 1080p layout scaled.
        cairo_font_options_set_antialias(options.get(), CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
        pango_cairo_context_set_font_options(context.get(), options.get());
        pango_cairo_context_set_resolution(context.get(), 72.0);
        // Rounding glyph positions to whole pixels would undo the exact scaling that the unhinted
        // metrics give.
        pango_context_set_round_glyph_positions(context.get(), FALSE);
        pango_context_set_language(context.get(), pango_language_from_string("vi"));

        PangoFontFamily** list = nullptr;
        int count = 0;
        pango_font_map_list_families(fontMap.get(), &list, &count);
        for (int i = 0; i < count; ++i) {
            const char* name = pango_font_family_get_name(list[i]);
            if (name) {
                families.emplace_back(name);
                familiesLower.insert(lower(name));
            }
        }
        // Only the array is the caller's to free; the families belong to the font map, and their
        // names were copied above.
        g_free(list);
        // The first installed candidate wins. With neither present, the generic alias "sans-serif"
        // leaves the choice to fontconfig.
        for (const char* candidate : {"Noto Sans", "DejaVu Sans"}) {
            if (familiesLower.count(lower(candidate))) {
                fallback = candidate;
                break;
            }
        }
        if (fallback.empty()) fallback = "sans-serif";
    }

    // Ignores case but returns the installed spelling, so "dejavu sans" gives "DejaVu Sans".
    // "System", an empty name and a family that is not installed all give the fallback.
    std::string resolve(const std::string& name) const {
        if (name == "System") return fallback;
        if (!name.empty() && familiesLower.count(lower(name))) {
            for (const std::string& family : families)
                if (lower(family) == lower(name)) return family;
        }
        return fallback;
    }
};

TextRasterizer::TextRasterizer() : m_impl(std::make_unique<Impl>()) {}
TextRasterizer::~TextRasterizer() = default;

std::string TextRasterizer::resolvedFamily(const std::string& name) const {
    return m_impl->resolve(name);
}

// Cleans and splits the text just as render does, so a count from here can be used as the upper
// end of visibleCount.
int TextRasterizer::graphemeCount(std::string_view text) {
    return static_cast<int>(graphemeEnds(validUtf8(text)).size());
}

bool TextRasterizer::isBlank(std::string_view text) {
    const std::string valid = validUtf8(text);
    for (const char* p = valid.c_str(); *p; p = g_utf8_next_char(p)) {
        const gunichar c = g_utf8_get_char(p);
        // U+000B and U+0085 are control characters that GLib's space test does not accept, so they
        // are named here. Empty text never enters the loop and counts as blank.
        if (!g_unichar_isspace(c) && c != 0x0B && c != 0x85) return false;
    }
    return true;
}

std::optional<TextBitmap> TextRasterizer::render(const TextBitmapRequest& r) const {
    const double W = r.frameWidth;
    const double H = r.frameHeight;
    if (!(W > 0) || !(H > 0)) return std::nullopt;
    // The size is capped at half the frame height and kept at 6 pixels or more. At H = 1080, 0.05
    // gives 54 and 0.9 gives 540; at H = 100, 0.02 gives 6 instead of 2.
    const double fs = std::max(H * std::min(r.size, 0.5), 6.0);
    const std::string text = validUtf8(r.text);
    const std::vector<std::size_t> ends = graphemeEnds(text);
    // Stays 0 when no character is to show, which hides every glyph but still draws the
    // background. For "abc" with visibleCount 2 it becomes ends[1] = 2, so bytes 0 and 1 are
    // drawn; a count past the end shows the whole text.
    std::size_t visibleBytes = 0;
    if (r.visibleCount > 0)
        visibleBytes = ends.empty() ? 0
                                    : ends[static_cast<std::size_t>(
                                          std::min<int>(r.visibleCount, static_cast<int>(ends.size())) - 1)];

    // Held until return, because the layout and the fonts it draws with come from the shared
    // context and font map.
    std::lock_guard guard(m_impl->lock);

    // Only installed family names reach Pango; the Vietnamese-covering
    // families follow so that missing glyphs come from them first.
    std::string families = m_impl->resolve(r.font);
    // Adds each family only if it is installed and its name is not already in the list. With Lora
    // chosen and both present, the list is "Lora,Noto Sans,DejaVu Sans".
    for (const char* extra : {"Noto Sans", "DejaVu Sans"})
        if (lower(families).find(lower(extra)) == std::string::npos &&
            m_impl->familiesLower.count(lower(extra)))
            families += std::string(",") + extra;
    pc::FontDescription font(pango_font_description_new());
    pango_font_description_set_family(font.get(), families.c_str());
    pango_font_description_set_weight(font.get(), r.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    // An absolute size is in device units and does not depend on the context's resolution, so fs
    // is the size in pixels.
    pango_font_description_set_absolute_size(font.get(), fs * PANGO_SCALE);

    pc::Object<PangoLayout> layout(pango_layout_new(m_impl->context.get()));
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
    const double maxWidth = 0.86 * W;
    pango_layout_set_width(layout.get(), static_cast<int>(std::lround(maxWidth * PANGO_SCALE)));
    // Lines break between words first; a single word wider than the limit is broken inside, so it
    // does not run out of the frame.
    pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout.get(), r.alignment == TextAlignment::left     ? PANGO_ALIGN_LEFT
                                             : r.alignment == TextAlignment::center ? PANGO_ALIGN_CENTER
                                                                                    : PANGO_ALIGN_RIGHT);
    pango_layout_set_spacing(layout.get(), static_cast<int>(std::lround(0.08 * fs * PANGO_SCALE)));

    PangoRectangle logical;
    // Measures the whole text, not just the visible part, so the bitmap keeps its size and the
    // lines their breaks while characters appear one by one.
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const double sw = static_cast<double>(logical.width) / PANGO_SCALE;
    const double sh = static_cast<double>(logical.height) / PANGO_SCALE;

    const int tw = static_cast<int>(std::ceil(std::min(sw, maxWidth))) + 2;
    const int th = static_cast<int>(std::ceil(sh)) + 2;
    // Room around the text for the effects that spill over. Three sigmas of shadow blur (0.33 fs),
    // its offset (0.04 fs) and half the outline (0.045 fs) come to 0.415 fs, within the 0.45 fs
    // kept here.
    const int inset = static_cast<int>(std::ceil(0.45 * fs));
    // The background box needs padding inside the inset as well. At fs = 54 the inset is 25, px is
    // 25 + 30 = 55 and py is 25 + 16 = 41.
    const int px = inset + (r.background ? static_cast<int>(std::ceil(0.55 * fs)) : 0);
    const int py = inset + (r.background ? static_cast<int>(std::ceil(0.28 * fs)) : 0);
    const int bw = tw + 2 * px;
    const int bh = th + 2 * py;

    pc::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, bw, bh));
    // Cairo reports a failed allocation or an oversized surface through the status, not through a
    // null pointer.
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    pc::Cairo cr(cairo_create(surface.get()));

    // The layout aligns its lines within the wrap width; move the block so that
    // they align within the text frame (px, py, tw, th) instead.
    const double lineLeft = static_cast<double>(logical.x) / PANGO_SCALE;
    const double frameLeft = r.alignment == TextAlignment::left     ? px
                             : r.alignment == TextAlignment::center ? px + (tw - sw) / 2
                                                                    : px + tw - sw;
    // Example, centred: a 300-pixel line in a 1651.2-pixel wrap width has lineLeft 675.6. With px
    // = 55 and tw = 302, frameLeft is 56, so originX is -619.6 and the line starts at 56.
    const double originX = frameLeft - lineLeft;
    const double originY = py - static_cast<double>(logical.y) / PANGO_SCALE;

    if (r.background) {
        const auto& bg = r.backgroundColor;
        cairo_set_source_rgba(cr.get(), bg[0], bg[1], bg[2], bg[3]);
        // The box starts at the inset, which leaves the outer margin clear, and is wider than the
        // text frame by the padding on both sides.
        roundedRectangle(cr.get(), inset, inset, bw - 2.0 * inset, bh - 2.0 * inset, 0.14 * fs);
        cairo_set_fill_rule(cr.get(), CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr.get());
        // The accent bar along the box's left edge, in the text colour.
        cairo_set_source_rgba(cr.get(), r.color[0], r.color[1], r.color[2], r.color[3]);
        // Below a font size of about 33 pixels, 0.09 fs drops under 3 and the minimum width takes
        // over.
        cairo_rectangle(cr.get(), inset, inset, std::max(0.09 * fs, 3.0), bh - 2.0 * inset);
        cairo_fill(cr.get());
    }

    const double outlineWidth = 0.09 * fs;
    const double outlineAlpha = 0.9;
    // Collects the outlines of all visible glyphs in one path and strokes it once, so strokes of
    // neighbouring letters that overlap do not darken each other. It takes the context as a
    // parameter because the shadow caster and the final surface both use it.
    auto strokeOutline = [&](cairo_t* c) {
        cairo_new_path(c);
        emitGlyphs(c, layout.get(), originX, originY, visibleBytes, true);
        cairo_set_line_width(c, outlineWidth);
        cairo_set_line_join(c, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(c);
    };

    if (r.shadow) {
        // The shadow falls from what is drawn first after the background: the
        // outline when there is one, else the glyphs themselves.
        pc::Surface caster(cairo_image_surface_create(CAIRO_FORMAT_A8, bw, bh));
        if (cairo_surface_status(caster.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
        {
            // The inner scope ends this context before the caster's bytes are read and changed
            // directly.
            pc::Cairo c(cairo_create(caster.get()));
            if (r.outline) {
                cairo_set_source_rgba(c.get(), 0, 0, 0, outlineAlpha);
                strokeOutline(c.get());
            } else {
                cairo_set_source_rgba(c.get(), 0, 0, 0, std::clamp(r.color[3], 0.0, 1.0));
                emitGlyphs(c.get(), layout.get(), originX, originY, visibleBytes, false);
            }
        }
        // Direct access to the pixels has to sit between this flush, which finishes pending
        // drawing, and mark_dirty, which tells Cairo that the bytes have changed.
        cairo_surface_flush(caster.get());
        blurPlane(cairo_image_surface_get_data(caster.get()), bw, bh,
                  cairo_image_surface_get_stride(caster.get()), 0.22 * fs / 2);
        cairo_surface_mark_dirty(caster.get());
        cairo_set_source_rgba(cr.get(), 0, 0, 0, 0.65);
        // The blurred alpha scales the black source, so a solid part of an outline's shadow
        // reaches at most 0.9 * 0.65 = 0.585. The offset moves it down, by 2.16 pixels at fs = 54.
        cairo_mask_surface(cr.get(), caster.get(), 0, 0.04 * fs);
    }

    if (r.outline) {
        cairo_set_source_rgba(cr.get(), 0, 0, 0, outlineAlpha);
        strokeOutline(cr.get());
    }

    cairo_set_source_rgba(cr.get(), r.color[0], r.color[1], r.color[2], r.color[3]);
    // Drawn last, so the fill covers the inner half of the outline's stroke.
    emitGlyphs(cr.get(), layout.get(), originX, originY, visibleBytes, false);
    cr.reset();
    cairo_surface_flush(surface.get());

    TextBitmap bitmap;
    bitmap.image = Image8(bw, bh);
    bitmap.fontSize = fs;
    // Counted over the whole layout, so glyphs of characters still hidden are included.
    bitmap.missingGlyphs = pango_layout_get_unknown_glyphs_count(layout.get());
    const std::uint8_t* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < bh; ++y) {
        // The stride is in bytes and may exceed 4 * bw, so the row offset is applied before the
        // cast to 32-bit pixels.
        const auto* src = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        std::uint8_t* dst = bitmap.image.row(y);
        for (int x = 0; x < bw; ++x) {
            const std::uint32_t p = src[x]; // native-endian premultiplied ARGB
            const unsigned a = p >> 24;
            // Skipping clear pixels also keeps the division below from dividing by zero.
            if (a == 0) continue;
            // Undoes the premultiplication, rounding to nearest: c = 64 with a = 128 gives (16320
            // + 64) / 128 = 128. The cap keeps the result within a byte.
            auto straight = [a](unsigned c) {
                return static_cast<std::uint8_t>(std::min(255u, (c * 255 + a / 2) / a));
            };
            dst[4 * x + 0] = straight((p >> 16) & 0xff);
            dst[4 * x + 1] = straight((p >> 8) & 0xff);
            dst[4 * x + 2] = straight(p & 0xff);
            dst[4 * x + 3] = static_cast<std::uint8_t>(a);
        }
    }
    return bitmap;
}

} // namespace slideengine
