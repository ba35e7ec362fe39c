// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/Symbols.h"

#include <array>
#include <utility>

#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QRawFont>
#include <QtGlobal>

namespace velmora::Symbols {

namespace {

// Looks up icon names in a constant table and paints the matching glyph as a character of the icon
// font. A draw goes from the name to a codepoint, with the placeholder standing in for an unknown
// name, then to a one-character string drawn with a font of fixed family and scaled size. The
// table is compile-time data and its names are string literals, so lookups allocate nothing and
// the views handed out stay valid for the whole run. The only state kept between calls is the
// cached answer on whether the font is installed.
struct Entry {
    std::string_view name;
    Glyph glyph;
};

// Material names in the comments: the font's own names for the codepoints.
constexpr std::array table{
    Entry{"plus", {0xe145}},                               // add
    Entry{"music.note", {0xe405}},                         // music_note
    Entry{"textformat", {0xe262}},                         // text_fields
    Entry{"gearshape", {0xe8b8}},                          // settings
    Entry{"square.grid.2x2", {0xe9b0}},                    // grid_view
    Entry{"sidebar.left", {0xf114, true}},                 // view_sidebar
    Entry{"rectangle.bottomthird.inset.filled", {0xe06c}}, // call_to_action
    Entry{"slider.horizontal.3", {0xe429}},                // tune
    Entry{"square.and.arrow.up", {0xe6b8}},                // ios_share
    Entry{"play.fill", {0xe037}},                          // play_arrow
    Entry{"pause.fill", {0xe034}},                         // pause
    Entry{"xmark.circle.fill", {0xe5c9}},                  // cancel
    Entry{"chevron.up.chevron.down", {0xe5d7}},            // unfold_more
    Entry{"chevron.down", {0xe5cf}},                       // expand_more
    Entry{"magnifyingglass", {0xe8b6}},                    // search
    Entry{"arrow.uturn.backward", {0xe166}},               // undo
    Entry{"folder", {0xe2c7}},                             // folder
    Entry{"photo.stack", {0xe413}},                        // photo_library
    Entry{"rectangle.stack.badge.plus", {0xe02e}},         // library_add
    Entry{"photo", {0xe410}},                              // photo
    Entry{"film", {0xe02c}},                               // movie
    Entry{"shuffle", {0xe043}},                            // shuffle
    Entry{"arrow.up.arrow.down", {0xe8d5}},                // swap_vert
    Entry{"trash", {0xe92e}},                              // delete_outline
    Entry{"wand.and.stars", {0xe663}},                     // auto_fix_high
    // The inspectors.
    Entry{"list.bullet.rectangle", {0xe0ee}},         // list_alt
    Entry{"cursorarrow.click", {0xe913}},             // touch_app
    Entry{"exclamationmark.triangle.fill", {0xe002}}, // warning
    Entry{"waveform", {0xe1b8}},                      // graphic_eq
    // The transitions.
    Entry{"circle.lefthalf.filled", {0xeb37}},                       // contrast
    Entry{"rectangle.righthalf.inset.filled.arrow.right", {0xeb52}}, // swipe_right
    Entry{"chart.bar.fill", {0xe26b}},                               // bar_chart
    Entry{"light.beacon.max", {0xe25f}},                             // highlight
    Entry{"circle.hexagongrid", {0xeaa6}},                           // hive
    Entry{"sparkles", {0xe65f}},                                     // auto_awesome
    Entry{"book.pages", {0xe666}},                                   // auto_stories
    Entry{"water.waves", {0xe176}},                                  // waves
    Entry{"arrow.left.square", {0xf1e6}},                            // west
    Entry{"arrow.right.square", {0xf1df}},                           // east
    Entry{"arrow.up.square", {0xf1e0}},                              // north
    Entry{"arrow.down.square", {0xf1e3}},                            // south
    Entry{"rectangle.lefthalf.inset.filled", {0xe22e}},              // border_left
    Entry{"rectangle.righthalf.inset.filled", {0xe230}},             // border_right
    Entry{"rectangle.tophalf.inset.filled", {0xe232}},               // border_top
    Entry{"rectangle.bottomhalf.inset.filled", {0xe229}},            // border_bottom
    Entry{"arrow.up.left.and.arrow.down.right", {0xf1ce}},           // open_in_full
    Entry{"circle.fill", {0xef4a}},                                  // circle
    Entry{"aqi.medium", {0xe3a5}},                                   // blur_on
    Entry{"backward.end.fill", {0xe045}},                            // skip_previous
    Entry{"backward.fill", {0xe020}},                                // fast_rewind
    Entry{"forward.fill", {0xe01f}},                                 // fast_forward
    Entry{"forward.end.fill", {0xe044}},                             // skip_next
    Entry{"play.rectangle", {0xe41b}},                               // slideshow
    Entry{"xmark", {0xe5cd}},                                        // close
    // The text layers.
    Entry{"textformat.size.larger", {0xe245}}, // format_size
    Entry{"captions.bubble", {0xe01c}},        // closed_caption
    Entry{"person.text.rectangle", {0xea67}},  // badge
    Entry{"text.quote", {0xe244}},             // format_quote
    // The caption suggestions.
    Entry{"arrow.clockwise", {0xe5d5}}, // refresh
};

} // namespace

// Compares the whole name, case included, from the top of the table. Should a name be entered
// twice, the earlier entry wins and the later one is never reached.
std::optional<Glyph> glyph(std::string_view name) {
    for (const auto& entry : table)
        if (entry.name == name) return entry.glyph;
    // An empty result leaves the choice to the caller: draw() puts the placeholder in its place,
    // while other callers can tell an unknown name from a known one.
    return std::nullopt;
}

std::vector<std::string_view> names() {
    std::vector<std::string_view> result;
    // The final count is known, so the vector allocates once. The strings themselves are not
    // copied, as each element points into the table.
    result.reserve(table.size());
    for (const auto& entry : table)
        result.push_back(entry.name);
    return result;
}

QFont font(double designSize) {
    QFont result(QString::fromLatin1(family));
    // Without this, Qt fills in a character the family lacks from some other installed font, and
    // an unrelated sign could appear where an icon belongs.
    result.setStyleStrategy(QFont::NoFontMerging);
    // A design size of 12 becomes 12 * 1.3 = 15.6 and is rounded to 16 pixels. QFont accepts only
    // sizes above zero, so a size of 0 or less ends up as 1.
    result.setPixelSize(std::max(1, qRound(designSize * sizeFactor)));
    return result;
}

bool fontAvailable() {
    // The lambda runs on the first call only, and its answer is kept until the program ends. This
    // spares later calls the family query and keeps the warning to one line, but a font installed
    // while the program runs goes unnoticed until the next start.
    static const bool available = [] {
        const bool found = QFontDatabase::families().contains(QString::fromLatin1(family));
        if (!found)
            qWarning("The icon font \"%s\" is not installed (Debian: "
                     "fonts-material-design-icons-iconfont); icons will not show.",
                     family);
        return found;
    }();
    return available;
}

void draw(QPainter& painter, const QRectF& box, std::string_view name, double designSize,
          const QColor& colour) {
    // An unknown name is not an error here: the placeholder is drawn with the same size, colour
    // and box as a real icon.
    const Glyph shown = glyph(name).value_or(placeholder);
    const char32_t codepoint = shown.codepoint;
    // A single codepoint has no terminator after it, so the length of 1 must be given.
    const QString text = QString::fromUcs4(&codepoint, 1);
    // The font, pen and mirroring set below are undone by the restore at the end, so the caller's
    // painter comes back as it was.
    painter.save();
    painter.setFont(font(designSize));
    painter.setPen(colour);
    if (shown.mirrored) {
        // The two steps together send x to 2 * centre - x, which flips the glyph around the middle
        // of the box and leaves the box where it was. With a box from 0 to 28 the centre is 14, so
        // x = 5 lands on 23. The scale alone would flip around x = 0 and move the icon out of its
        // box.
        painter.translate(box.center().x() * 2, 0);
        painter.scale(-1, 1);
    }
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

} // namespace velmora::Symbols
