// SPDX-License-Identifier: GPL-3.0-or-later
// Lays out and draws one text layer into a bitmap just large enough for it.
// Sizes are fractions of the frame height, so the same layer looks the same at
// every output size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/core/Image.h"

namespace slideengine {

enum class TextAlignment { left, center, right };

// Everything a text bitmap depends on. It is also the text cache's key, so it
// is compared field by field, never through a hash alone.
struct TextBitmapRequest {
    std::string text;
    std::string font; // family name, or "System"
    bool bold = true;
    double size = 0.075;                     // fraction of the frame height
    std::array<double, 4> color{1, 1, 1, 1}; // sRGB, straight alpha
    TextAlignment alignment = TextAlignment::center;
    bool shadow = true;
    bool outline = false;
    bool background = false;
    std::array<double, 4> backgroundColor{0.05, 0.05, 0.08, 0.62};
    int visibleCount = 0; // grapheme clusters drawn; the rest keep their place
    int frameWidth = 0;
    int frameHeight = 0;

    // Doubles compare by bit pattern so that a NaN key still finds itself.
    bool operator==(const TextBitmapRequest& other) const;
};

struct TextBitmapRequestHash {
    std::size_t operator()(const TextBitmapRequest& request) const;
};

// A drawn text block. 8 bits a channel keep the cached bitmaps small; the
// image core linearises them while it draws them into a frame.
struct TextBitmap {
    Image8 image;          // sRGB, straight alpha, top row first
    double fontSize = 0;   // pixels
    int missingGlyphs = 0; // characters no installed font could show
};

// Owns its own font map, so two renderers on two threads never share Pango
// state; calls on one rasteriser are serialised by its lock.
class TextRasterizer {
  public:
    TextRasterizer();
    ~TextRasterizer();
    TextRasterizer(const TextRasterizer&) = delete;
    TextRasterizer& operator=(const TextRasterizer&) = delete;

    // No value when the bitmap cannot be made (too large for a surface).
    std::optional<TextBitmap> render(const TextBitmapRequest& request) const;

    // The installed family used for a stored family name: the name itself when
    // this machine has it, else a family that covers Vietnamese.
    std::string resolvedFamily(const std::string& name) const;

    // User-perceived characters (grapheme clusters) of a text.
    static int graphemeCount(std::string_view text);
    // True for a text of nothing but white space and line breaks (any Unicode
    // space included): such a layer is never drawn.
    static bool isBlank(std::string_view text);

  private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace slideengine
