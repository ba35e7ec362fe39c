// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/TestAssetGenerator.h"

#include "engine/SlideEngineError.h"
#include "engine/image/detail/Vips.h"
#include "engine/render/overlay/detail/PangoCairo.h"
#include "engine/util/FileUrl.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <system_error>

namespace slideengine {

namespace fs = std::filesystem;
namespace pc = pangocairo;

namespace {

// Draws labelled test pictures with Cairo and Pango, encodes them with libvips, and synthesises a
// short tune straight into a WAV file. generateImages() takes the entries of specs() one at a time
// through drawImage(), a quarter turn if the orientation is 6, and writePhoto(), which calls
// encode(). libvips has to be started before the first picture is encoded. generateMusic() is
// independent of that path and shares only localPath(), File and the closing by hand. Pictures and
// samples are computed from fixed formulas without random numbers, and failures leave as
// exceptions.
struct Rgb {
    double r, g, b;
};

// The double fmod wraps a hue of either sign into 0 up to but not including 1, so callers may add
// offsets freely. For example 0.95 + 0.12 = 1.07 wraps to 0.07; times 6 that is 0.42, giving
// sector 0 and f = 0.42.
Rgb hsv(double h, double s, double v) {
    double hue = std::fmod(std::fmod(h, 1.0) + 1.0, 1.0);
    int i = static_cast<int>(hue * 6);
    double f = hue * 6 - i;
    double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
    case 0:
        return {v, t, p};
    case 1:
        return {q, v, p};
    case 2:
        return {p, v, t};
    case 3:
        return {p, q, v};
    case 4:
        return {t, p, v};
    default:
        return {v, p, q};
    }
}

// Turns "no path" into a filesystem_error, so both generators reject a URL that is not local
// before they touch the disk.
fs::path localPath(const std::string& url) {
    std::optional<fs::path> path = localPathFromUrl(url);
    if (!path)
        throw fs::filesystem_error("not a local file URL", fs::path(url),
                                   std::make_error_code(std::errc::invalid_argument));
    return *path;
}

// Three box passes each way approximate a Gaussian of the given deviation.
void blurAlpha(uint8_t* data, int width, int height, int stride, double sigma) {
    // Three boxes of radius r have a combined deviation of sqrt(r * (r + 1)), about r + 0.5, so
    // the rounded sigma serves directly as the radius. The minimum of 1 keeps a tiny sigma
    // blurring.
    int radius = std::max(1, static_cast<int>(std::lround(sigma)));
    // Holds the original values of one row or column. The pass writes its results over its input,
    // yet must still subtract the old values as they leave the window.
    std::vector<int> line(static_cast<size_t>(std::max(width, height)));
    auto pass = [&](int count, int step, uint8_t* start) {
        for (int i = 0; i < count; ++i)
            line[static_cast<size_t>(i)] = start[static_cast<ptrdiff_t>(i) * step];
        int window = 2 * radius + 1;
        int sum = 0;
        // Fills the window around index 0. Positions outside the mask count as transparent, so the
        // divisor stays the full window and alpha fades towards the mask's edges.
        for (int i = -radius; i <= radius; ++i)
            sum += i >= 0 && i < count ? line[static_cast<size_t>(i)] : 0;
        for (int i = 0; i < count; ++i) {
            // Adding window / 2 rounds to nearest. With radius 1 the values 0, 255, 0 give a sum
            // of 255 at each place, and (255 + 1) / 3 = 85.
            start[static_cast<ptrdiff_t>(i) * step] = static_cast<uint8_t>((sum + window / 2) / window);
            // Slides the window from i to i + 1: one value leaves on the left and one enters on
            // the right, so the cost per pixel does not depend on the radius.
            int out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= line[static_cast<size_t>(out)];
            if (in < count) sum += line[static_cast<size_t>(in)];
        }
    };
    for (int repeat = 0; repeat < 3; ++repeat) {
        for (int y = 0; y < height; ++y)
            pass(width, 1, data + static_cast<ptrdiff_t>(y) * stride);
        // Columns reuse the same pass with the stride as step, because Cairo may pad its rows
        // beyond the width.
        for (int x = 0; x < width; ++x)
            pass(height, stride, data + x);
    }
}

struct TextPlacement {
    double x, y; // layout origin in Cairo's top-down coordinates
};

// Draws one line of white bold text with a soft drop shadow. place() gets the
// ink rectangle (relative to the layout origin) and returns the origin.
template <typename Place>
void drawShadowedText(cairo_t* cr, PangoContext* context, const std::string& text, double size, int width,
                      int height, Place place) {
    pc::Object<PangoLayout> layout(pango_layout_new(context));
    // The label face: a bold sans with Vietnamese and the triangle of the marker.
    pc::FontDescription font(pango_font_description_from_string("Noto Sans, DejaVu Sans Bold"));
    pango_font_description_set_weight(font.get(), PANGO_WEIGHT_BOLD);
    // An absolute size is in device units, here pixels, so the text does not depend on a font
    // resolution in dots per inch.
    pango_font_description_set_absolute_size(font.get(), size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    pango_layout_set_text(layout.get(), text.c_str(), -1);
    PangoRectangle ink{};
    pango_layout_get_extents(layout.get(), &ink, nullptr);
    // Pango measures in units of 1 / PANGO_SCALE pixel. The ink box, unlike the logical box,
    // encloses only what is really drawn, which is what place() has to position.
    const double inkX = double(ink.x) / PANGO_SCALE, inkY = double(ink.y) / PANGO_SCALE;
    const double inkWidth = double(ink.width) / PANGO_SCALE, inkHeight = double(ink.height) / PANGO_SCALE;
    TextPlacement origin = place(inkX, inkY, inkWidth, inkHeight);

    // Shadow: 0.05 size downwards, blurred by 0.15 size, black at 0.6.
    const double offset = 0.05 * size, sigma = 0.15 * size / 2;
    // The three passes spread alpha by 3 * radius pixels, and the extra 2 covers the rounding of
    // the radius. At size 240 sigma is 18, the spread 54 and the margin 56, so the blur is not cut
    // off inside the picture.
    const int margin = static_cast<int>(std::ceil(3 * sigma)) + 2;
    // The mask covers just the text and its margin, clipped to the picture, which keeps the blur
    // cheap. Text wholly outside leaves an empty box, and the shadow is skipped.
    int left = std::max(0, static_cast<int>(std::floor(origin.x + inkX)) - margin);
    int top = std::max(0, static_cast<int>(std::floor(origin.y + inkY)) - margin);
    int right = std::min(width, static_cast<int>(std::ceil(origin.x + inkX + inkWidth)) + margin);
    int bottom = std::min(height, static_cast<int>(std::ceil(origin.y + inkY + inkHeight)) + margin);
    if (right > left && bottom > top) {
        pc::Surface mask(cairo_image_surface_create(CAIRO_FORMAT_A8, right - left, bottom - top));
        if (cairo_surface_status(mask.get()) != CAIRO_STATUS_SUCCESS)
            throw SlideEngineError::renderFailed("CGContext");
        {
            pc::Cairo mc(cairo_create(mask.get()));
            // Shifts the text by the mask's corner, so that it lands in the mask where it will
            // stand in the picture.
            cairo_move_to(mc.get(), origin.x - left, origin.y - top);
            pango_cairo_update_context(mc.get(), context);
            // The layout caches its shaping; after the context has been updated for another Cairo
            // target it must be told, or it may draw with stale settings. The same pair of calls
            // is repeated below for the picture itself.
            pango_layout_context_changed(layout.get());
            pango_cairo_show_layout(mc.get(), layout.get());
        }
        // Direct pixel access needs a flush before it, so that pending drawing is in the buffer,
        // and a mark_dirty after it, so that Cairo drops anything it cached.
        cairo_surface_flush(mask.get());
        blurAlpha(cairo_image_surface_get_data(mask.get()), right - left, bottom - top,
                  cairo_image_surface_get_stride(mask.get()), sigma);
        cairo_surface_mark_dirty(mask.get());
        cairo_set_source_rgba(cr, 0, 0, 0, 0.6);
        // The blurred alpha scales the black source. The offset is applied only here, so the mask
        // itself stays aligned with the text.
        cairo_mask_surface(cr, mask.get(), left, top + offset);
    }

    pango_cairo_update_context(cr, context);
    pango_layout_context_changed(layout.get());
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_move_to(cr, origin.x, origin.y);
    pango_cairo_show_layout(cr, layout.get());
}

// The encoded file, or nothing when the encoder fails.
std::optional<std::string> encode(const Image8& image, TestAssetGenerator::FileType type, int orientation,
                                  const std::string& exifDate) {
    // The pictures are opaque: the encoders get RGB.
    std::vector<uint8_t> rgb(static_cast<size_t>(image.width) * image.height * 3);
    for (size_t i = 0, n = static_cast<size_t>(image.width) * image.height; i < n; ++i)
        std::memcpy(&rgb[i * 3], &image.pixels[i * 4], 3);
    // libvips takes its own copy of the bytes, so the image does not depend on the lifetime of
    // rgb.
    vips::ImagePtr pixels(vips_image_new_from_memory_copy(rgb.data(), rgb.size(), image.width, image.height,
                                                          3, VIPS_FORMAT_UCHAR));
    if (!pixels) return std::nullopt;
    // Raw memory says nothing about colour, so the copy labels the bands as sRGB. The metadata
    // below is then set on this copy.
    VipsImage* copy = nullptr;
    if (vips_copy(pixels.get(), &copy, "interpretation", VIPS_INTERPRETATION_sRGB, nullptr) != 0)
        return std::nullopt;
    vips::ImagePtr out(copy);

    void* buffer = nullptr;
    size_t size = 0;
    int result = -1;
    if (type == TestAssetGenerator::FileType::png) {
        // PNG carries no EXIF here: the PNG photos get their dates from the file.
        result = vips_pngsave_buffer(out.get(), &buffer, &size, nullptr);
    } else {
        // libvips writes these fields into the file's EXIF block.
        vips_image_set_int(out.get(), VIPS_META_ORIENTATION, orientation);
        vips_image_set_string(out.get(), "exif-ifd2-DateTimeOriginal", exifDate.c_str());
        if (type == TestAssetGenerator::FileType::jpeg)
            result = vips_jpegsave_buffer(out.get(), &buffer, &size, "Q", 90, nullptr);
        else
            result = vips_heifsave_buffer(out.get(), &buffer, &size, "Q", 90, "compression",
                                          VIPS_FOREIGN_HEIF_COMPRESSION_HEVC, nullptr);
    }
    // The buffer gets its owner before the result is examined, so both returns below release it.
    vips::GMemory<void> owned(buffer);
    if (result != 0 || !buffer) {
        // libvips collects messages in a global error buffer; emptying it keeps this failure out
        // of the text of a later one.
        vips::clearError();
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(buffer), size);
}

// Closes the stream on early exits, where the result cannot be reported. unique_ptr does not call
// it for null, so a failed fopen never reaches fclose.
struct FileClose {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileClose>;

// Opens the file before encoding, so a path that cannot be created fails before the costly work.
// Opening with "wb" empties an existing file at once, so a failed encoding loses the old photo
// too.
void writePhoto(const fs::path& path, const TestAssetGenerator::Spec& spec, const Image8& image) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) throw SlideEngineError::writerFailed("không tạo được " + spec.file);
    std::optional<std::string> bytes = encode(image, spec.type, spec.orientation, spec.exifDate);
    bool written = bytes && std::fwrite(bytes->data(), 1, bytes->size(), file.get()) == bytes->size();
    // fflush and fclose stand to the left of && so that they run even after an earlier failure.
    // Both can report a full disk that fwrite, which only filled a buffer, did not see.
    written = std::fflush(file.get()) == 0 && written;
    written = std::fclose(file.release()) == 0 && written;
    if (!written) {
        std::error_code ignored;
        fs::remove(path, ignored); // no half-written photo is left behind
        throw SlideEngineError::writerFailed("ghi " + spec.file + " lỗi");
    }
}

// Emits the lowest byte first whatever the machine's byte order: 44100 is 0xAC44 and becomes 44 AC
// 00 00 in four bytes. bytes must not exceed 4, since a shift by 32 is undefined for this type.
void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Width and height are the upright size: 04_exif_rotated.jpg is drawn 2400x3600 and
// stored 3600x2400.
const std::vector<TestAssetGenerator::Spec>& TestAssetGenerator::specs() {
    static const std::vector<Spec> list{
        {"01_landscape_3x2.jpg", 3600, 2400, FileType::jpeg, "1 · NGANG 3:2", 0.58, 1, "2024:06:01 10:06:00"},
        {"02_portrait_2x3.jpg", 2400, 3600, FileType::jpeg, "2 · DỌC 2:3", 0.95, 1, "2024:06:01 10:05:00"},
        {"03_landscape_4x3.heic", 3200, 2400, FileType::heic, "3 · HEIC 4:3", 0.33, 1, "2024:06:01 10:04:00"},
        {"04_exif_rotated.jpg", 2400, 3600, FileType::jpeg, "4 · EXIF XOAY 90°", 0.08, 6,
         "2024:06:01 10:03:00"},
        {"05_square.png", 2000, 2000, FileType::png, "5 · VUÔNG", 0.75, 1, "2024:06:01 10:02:00"},
        {"06_wide_16x9.png", 3840, 2160, FileType::png, "6 · 16:9", 0.15, 1, "2024:06:01 10:01:00"},
    };
    return list;
}

Image8 TestAssetGenerator::drawImage(int width, int height, const std::string& label, double hue) {
    const double w = width, h = height;
    // Opaque RGB with the fourth byte unused.
    pc::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS)
        throw SlideEngineError::renderFailed("CGContext");
    pc::Cairo cr(cairo_create(surface.get()));
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) throw SlideEngineError::renderFailed("CGContext");
    cairo_t* c = cr.get();
    // Cairo's y grows downwards; the layout below is given with y upwards, so
    // a height y from the bottom is drawn at h - y.
    auto up = [h](double y) { return h - y; };

    // Background: diagonal gradient from the top left to the bottom right.
    Rgb from = hsv(hue, 0.65, 0.95), to = hsv(hue + 0.12, 0.8, 0.35);
    std::unique_ptr<cairo_pattern_t, decltype(&cairo_pattern_destroy)> gradient(
        cairo_pattern_create_linear(0, 0, w, h), &cairo_pattern_destroy);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 0, from.r, from.g, from.b);
    cairo_pattern_add_color_stop_rgb(gradient.get(), 1, to.r, to.g, to.b);
    // The gradient runs from corner to corner, so no pixel of the picture falls outside its two
    // stops and none is left unpainted.
    cairo_pattern_set_extend(gradient.get(), CAIRO_EXTEND_NONE);
    cairo_set_source(c, gradient.get());
    cairo_paint(c);

    // Fourteen translucent discs.
    for (int i = 0; i < 14; ++i) {
        Rgb colour = hsv(hue + 0.05 * i, 0.4, 1.0);
        // Multiples taken modulo a constant scatter the discs the same way on each run. Disc 1 has
        // radius 93 / 2000 of the width and its centre at 0.397 w and 0.613 h, measured from the
        // bottom.
        double radius = w * (40 + (53 * i) % 260) / 2000.0;
        double x = ((397 * i) % 1000) / 1000.0 * w, y = ((613 * i) % 1000) / 1000.0 * h;
        cairo_set_source_rgba(c, colour.r, colour.g, colour.b, 0.25);
        cairo_new_path(c);
        cairo_arc(c, x, up(y), radius, 0, 2 * M_PI);
        cairo_fill(c);
    }

    // Grid, stroked at once.
    const double step = 0.125 * std::min(w, h);
    cairo_new_path(c);
    for (double x = 0; x < w; x += step) {
        cairo_move_to(c, x, up(0));
        cairo_line_to(c, x, up(h));
    }
    for (double y = 0; y < h; y += step) {
        cairo_move_to(c, 0, up(y));
        cairo_line_to(c, w, up(y));
    }
    cairo_set_source_rgba(c, 1, 1, 1, 0.18);
    cairo_set_line_width(c, std::max(w / 800, 2.0));
    cairo_stroke(c);

    // Border.
    const double inset = std::min(w, h) / 120;
    cairo_rectangle(c, inset, inset, w - 2 * inset, h - 2 * inset);
    cairo_set_source_rgba(c, 1, 1, 1, 0.9);
    cairo_set_line_width(c, std::min(w, h) / 60);
    cairo_stroke(c);

    pc::Object<PangoFontMap> fontMap(pango_cairo_font_map_new());
    pc::Object<PangoContext> context(pango_font_map_create_context(fontMap.get()));
    if (!fontMap || !context) throw SlideEngineError::renderFailed("CGContext");

    // Label, its ink centred in the picture.
    const double labelSize = std::min(w, h) / 10;
    drawShadowedText(c, context.get(), label, labelSize, width, height,
                     [&](double inkX, double inkY, double inkWidth, double inkHeight) {
                         // Subtracting inkX and inkY cancels the gap between the layout origin and
                         // the ink. With w = 3600, inkX = 10 and inkWidth = 1000 the origin is
                         // 1290 and the ink runs from 1300 to 2300, centred on 1800.
                         return TextPlacement{w / 2 - inkWidth / 2 - inkX, h / 2 - inkHeight / 2 - inkY};
                     });
    // Up marker, centred one grid step below the top edge.
    const double markerSize = std::min(w, h) / 14;
    drawShadowedText(
        c, context.get(), "▲ LÊN", markerSize, width, height,
        [&](double inkX, double inkY, double inkWidth, double inkHeight) {
            return TextPlacement{w / 2 - inkWidth / 2 - inkX, up(h - step) - inkHeight / 2 - inkY};
        });

    cairo_surface_flush(surface.get());
    // A Cairo context keeps its first error and ignores later drawing calls, so this single check
    // covers the drawing done on it above.
    if (cairo_status(c) != CAIRO_STATUS_SUCCESS) throw SlideEngineError::renderFailed("makeImage");
    const uint8_t* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    if (!data) throw SlideEngineError::renderFailed("makeImage");
    Image8 image(width, height);
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = data + static_cast<ptrdiff_t>(y) * stride;
        uint8_t* out = image.row(y);
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = 0;
            std::memcpy(&pixel, in + x * 4, 4); // native-endian 0x00RRGGBB
            // Shifting the whole pixel value gives the same channels on either byte order:
            // 0x00F2A054 yields F2, A0, 54. Alpha is set outright because Cairo leaves the top
            // byte of RGB24 undefined.
            out[x * 4 + 0] = static_cast<uint8_t>(pixel >> 16);
            out[x * 4 + 1] = static_cast<uint8_t>(pixel >> 8);
            out[x * 4 + 2] = static_cast<uint8_t>(pixel);
            out[x * 4 + 3] = 255;
        }
    }
    return image;
}

// For a 2400x3600 picture the top left pixel (0, 0) goes to column 0, row 2399, and the top right
// (2399, 0) to column 0, row 0. The clockwise turn that orientation 6 asks for brings both back to
// the top edge.
Image8 TestAssetGenerator::rotateForOrientation6(const Image8& image) {
    // Stored h x w; the picture's pixel (x, y) goes to stored column y, row w - 1 - x.
    const int w = image.width, h = image.height;
    Image8 stored(h, w);
    // The loop writes through row pointers without bounds checks, so both buffers must have the
    // same size.
    if (stored.pixels.size() != image.pixels.size()) throw SlideEngineError::renderFailed("CGContext");
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = image.row(y);
        for (int x = 0; x < w; ++x)
            std::memcpy(stored.row(w - 1 - x) + static_cast<size_t>(y) * 4, in + x * 4, 4);
    }
    return stored;
}

std::vector<std::string> TestAssetGenerator::generateImages(const std::string& folderUrl) {
    const fs::path folder = localPath(folderUrl);
    fs::create_directories(folder);
    if (!vips::ensureStarted()) throw SlideEngineError::renderFailed("libvips");

    std::vector<std::string> urls;
    for (const Spec& spec : specs()) {
        Image8 image = drawImage(spec.width, spec.height, spec.label, spec.hue);
        // The pixels are turned before writing because encode() only records the orientation
        // number; the turn and the tag must stay paired or the photo shows sideways.
        if (spec.orientation == 6) image = rotateForOrientation6(image);
        const fs::path path = folder / spec.file;
        writePhoto(path, spec, image);
        // A URL is added only once its photo is completely written, which keeps the list in step
        // with specs().
        urls.push_back(fileUrlFromPath(path));
    }
    return urls;
}

void TestAssetGenerator::generateMusic(const std::string& fileUrl, double seconds) {
    constexpr int sampleRate = 44100, channels = 2, bytesPerSample = 2;
    const fs::path path = localPath(fileUrl);

    // The frame count as the length truncated to whole frames; the data must
    // fit the 32-bit sizes of a WAV file.
    const double frames = std::floor(seconds * sampleRate);
    // The RIFF size field holds 36 + data bytes and is the first to overflow. At 4 bytes a frame
    // the limit is 1073741814 whole frames, whose size field is 4294967292, just within 32 bits.
    const double maxFrames =
        (double(std::numeric_limits<uint32_t>::max()) - 36) / (channels * bytesPerSample);
    // The negated comparison also catches NaN, which fails every comparison, and infinity exceeds
    // the maximum. The conversion to uint32_t below is defined only because of this check. Zero
    // passes and gives a file with just the header.
    if (!(frames >= 0) || frames > maxFrames) throw SlideEngineError::writerFailed("audio buffer");
    const uint32_t n = static_cast<uint32_t>(frames);

    std::error_code ignored;
    // Removing the old file first means a new one is created, so a program still reading the old
    // one keeps its contents. A failure here is ignored, as the open below reports a path that
    // cannot be used.
    fs::remove(path, ignored);
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        throw fs::filesystem_error("cannot open for writing", path,
                                   std::error_code(errno, std::generic_category()));

    const uint32_t dataBytes = n * channels * bytesPerSample;
    std::string header = "RIFF";
    // The 36 counts the header after this field: 4 bytes of "WAVE", 24 of the format chunk and 8
    // of the data chunk's name and size.
    putLittleEndian(header, 36 + dataBytes, 4);
    header += "WAVEfmt ";
    putLittleEndian(header, 16, 4);
    putLittleEndian(header, 1, 2); // integer PCM
    putLittleEndian(header, channels, 2);
    putLittleEndian(header, sampleRate, 4);
    // Bytes per second, 176400, followed by bytes per frame, 4, and bits per sample, 16. They must
    // agree with the samples written below.
    putLittleEndian(header, sampleRate * channels * bytesPerSample, 4);
    putLittleEndian(header, channels * bytesPerSample, 2);
    putLittleEndian(header, bytesPerSample * 8, 2);
    header += "data";
    putLittleEndian(header, dataBytes, 4);
    auto write = [&](const std::string& bytes) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
            throw std::system_error(errno, std::generic_category(), "writing " + path.string());
    };
    write(header);

    static const double notes[] = {261.63, 329.63, 392.0, 523.25, 392.0, 329.63};
    std::string chunk;
    chunk.reserve(1 << 16);
    for (uint32_t i = 0; i < n; ++i) {
        // Time comes from the frame index instead of a running sum, so rounding errors do not
        // build up over a long file.
        const double t = double(i) / sampleRate;
        // At t = 1.3 the quotient 3.25 floors to 3, which selects 523.25 Hz. The pattern repeats
        // every 2.4 seconds.
        const double note = notes[static_cast<uint64_t>(std::floor(t / 0.4)) % 6];
        const double local = std::fmod(t, 0.4);
        // The ramp starts each note at zero and reaches 1 after 0.025 s, while the exponential
        // falls to about 0.2 by the end of the note.
        const double envelope = std::exp(-4 * local) * std::min(40 * local, 1.0);
        const float sample = static_cast<float>(0.08 * std::sin(2 * M_PI * 110 * t) +
                                                0.25 * envelope * std::sin(2 * M_PI * note * t));
        // Drone and note together stay below 0.33, so the clamp is only a guard should the levels
        // be raised. Scaling by 32767 keeps even -1 within 16 bits.
        const long quantised = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        // Both channels get the same sample, interleaved. The casts keep the two's complement bits
        // of a negative value: -2 becomes 0xFFFE and is stored as FE FF.
        for (int channel = 0; channel < channels; ++channel)
            putLittleEndian(chunk,
                            static_cast<uint32_t>(static_cast<uint16_t>(static_cast<int16_t>(quantised))), 2);
        // A frame adds 4 bytes, so the chunk is written at exactly 65528 bytes and never outgrows
        // the space reserved for it.
        if (chunk.size() >= (1 << 16) - 8) {
            write(chunk);
            chunk.clear();
        }
    }
    // Writes what the last full chunk left over; an empty chunk is harmless, since zero bytes
    // requested and written compare equal.
    write(chunk);
    // Closing by hand reveals errors in data still buffered, and release() keeps the deleter from
    // closing the stream a second time.
    if (std::fclose(file.release()) != 0)
        throw std::system_error(errno, std::generic_category(), "closing " + path.string());
}

} // namespace slideengine
