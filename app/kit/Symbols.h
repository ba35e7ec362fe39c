// SPDX-License-Identifier: GPL-3.0-or-later
// Icons by name. Controls name a glyph the way the design does ("music.note") and the
// table turns it into a glyph of the Material Icons font, drawn like text: sized by
// pixel size, coloured by the pen. The font has one weight, so the design's weights
// are not told apart.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include <QColor>
#include <QFont>
#include <QRectF>

class QPainter;

namespace velmora::Symbols {

struct Glyph {
    char32_t codepoint;
    // Drawn flipped left to right (the font's glyph faces the other way).
    bool mirrored = false;
};

// The glyph of a name, or nothing for a name the table does not hold.
std::optional<Glyph> glyph(std::string_view name);
// Drawn in place of a name the table does not hold, so the gap shows.
inline constexpr Glyph placeholder{0xe8fd};
// Every name of the table, in its order.
std::vector<std::string_view> names();

// The icon font's family, as installed.
inline constexpr const char* family = "Material Icons";
// The design sizes glyphs for the interface font; the icon font's glyphs fill their
// em box, so they are drawn this much larger to match.
inline constexpr double sizeFactor = 1.3;
// The icon font at the glyph size of the design (before sizeFactor).
QFont font(double designSize);
// True when the installed icon font is the one the table was made for. The first
// call without it logs one warning.
bool fontAvailable();

// Draws the glyph of `name` centred in `box`.
void draw(QPainter& painter, const QRectF& box, std::string_view name, double designSize,
          const QColor& colour);

} // namespace velmora::Symbols
