// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/TextRasterizer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace slideengine {
namespace {

// Draws text through TextRasterizer and judges it by pixels and image sizes, without stored
// reference images. Tests adjust a request, draw renders it, and inkBox reduces the bitmap to the
// rectangle of visible pixels that the checks compare. Many expected numbers derive from the
// default font size of 0.075 * 1080 = 81 px. Results depend on the installed fonts: Noto Sans and
// DejaVu Sans must be present and Avenir Next absent. The last two tests cover the static text
// helpers, which need no drawing.
const char* const vietnamese = "Kỷ niệm mùa hè ở Đà Lạt";

// Edges are inclusive, so right < left is the sign of no ink and a default box is empty. Rule out
// empty() before using width(), which comes out negative for an image without ink.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1; // inclusive, rows from the top
    bool empty() const { return right < left; }
    int width() const { return right - left + 1; }
};

// Bounding box of the pixels whose alpha exceeds threshold, within the rows [rowBegin, rowEnd).
Box inkBox(const Image8& img, int threshold = 8, int rowBegin = 0, int rowEnd = -1) {
    // Starts inside out, so the first pixel found sets all four sides and an image without ink
    // stays empty.
    Box box{img.width, img.height, -1, -1};
    // A negative rowEnd means the full height. The box is in whole-image coordinates even when
    // only some rows are scanned.
    if (rowEnd < 0) rowEnd = img.height;
    for (int y = rowBegin; y < rowEnd; ++y)
        for (int x = 0; x < img.width; ++x)
            if (img.row(y)[4 * x + 3] > threshold) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// The shadow is off so that ink boxes measure the glyphs alone. 1000 exceeds the length of every
// text drawn here, so nothing is cut unless a test lowers visibleCount.
TextBitmapRequest request(std::string text, double size = 0.075) {
    TextBitmapRequest r;
    r.text = std::move(text);
    r.font = "System";
    r.size = size;
    r.shadow = false;
    r.visibleCount = 1000;
    r.frameWidth = 1920;
    r.frameHeight = 1080;
    return r;
}

class TextRasterizerTest : public testing::Test {
  protected:
    // Uses EXPECT because the ASSERT macros need a function returning void. After a failed render
    // the test goes on with an empty bitmap, so later failures in it may only be echoes of the
    // first.
    TextBitmap draw(const TextBitmapRequest& r) {
        auto bitmap = m_rasterizer.render(r);
        EXPECT_TRUE(bitmap);
        return bitmap ? std::move(*bitmap) : TextBitmap{};
    }
    // GoogleTest builds a new fixture for each test, so state in the rasterizer carries over
    // between draws of one test but not between tests.
    TextRasterizer m_rasterizer;
};

TEST_F(TextRasterizerTest, FontSizeIsAShareOfTheFrameHeightWithinLimits) {
    struct Case {
        double size;
        int frameHeight;
        double fontSize;
    };
    // The font size is size * frameHeight held between 6 and half the frame height: 0.8 * 1080 =
    // 864 is cut to 540, while 0.108 and the negative size are raised to 6.
    const Case cases[] = {{0.075, 1080, 81}, {0.8, 1080, 540}, {0.5, 720, 360},
                          {0.0001, 1080, 6}, {-1, 1080, 6},    {0.075, 2160, 162}};
    for (const Case& c : cases) {
        TextBitmapRequest r = request("Hè", c.size);
        r.frameHeight = c.frameHeight;
        r.frameWidth = c.frameHeight * 16 / 9;
        EXPECT_DOUBLE_EQ(draw(r).fontSize, c.fontSize) << c.size << " at " << c.frameHeight;
    }
}

TEST_F(TextRasterizerTest, VietnameseIsCoveredWhateverFamilyTheDocumentNames) {
    for (std::string_view family :
         {"System", "Avenir Next", "Georgia", "Menlo", "No Such Family", "DejaVu Sans"}) {
        TextBitmapRequest r = request(vietnamese);
        r.font = std::string(family);
        const TextBitmap bitmap = draw(r);
        // The ink check alone would also pass on placeholder boxes, so the glyphs that were not
        // found are counted as well.
        EXPECT_EQ(bitmap.missingGlyphs, 0) << family;
        EXPECT_FALSE(inkBox(bitmap.image).empty()) << family;
    }
    // Installed families are used as they are; missing ones fall back to one
    // that covers Vietnamese.
    EXPECT_EQ(m_rasterizer.resolvedFamily("DejaVu Sans"), "DejaVu Sans");
    // The lookup ignores case and returns the installed spelling.
    EXPECT_EQ(m_rasterizer.resolvedFamily("dejavu sans"), "DejaVu Sans");
    EXPECT_EQ(m_rasterizer.resolvedFamily("Avenir Next"), "Noto Sans");
    EXPECT_EQ(m_rasterizer.resolvedFamily("System"), "Noto Sans");
    EXPECT_EQ(m_rasterizer.resolvedFamily(""), "Noto Sans");
}

TEST_F(TextRasterizerTest, StackedDiacriticsRiseAboveAndBelowTheBareLetters) {
    // Ấ and Ộ carry two marks; they must be drawn, not dropped or boxed.
    const Box bare = inkBox(draw(request("AO")).image);
    // The base letters are the same, so the ink can reach further up or down only through the
    // marks.
    const Box marked = inkBox(draw(request("ẤỘ")).image);
    EXPECT_LT(marked.top, bare.top - 10);
    EXPECT_GT(marked.bottom, bare.bottom + 5);
}

TEST_F(TextRasterizerTest, InsetsAndTheBackgroundPaddingFollowTheFontSize) {
    TextBitmapRequest r = request(vietnamese);
    const TextBitmap plain = draw(r);
    r.background = true;
    const TextBitmap boxed = draw(r);
    const double fs = 81;
    // Padding is rounded up for each side before doubling: 0.55 * 81 = 44.55 becomes 45, so 90 in
    // width, and 0.28 * 81 = 22.68 becomes 23, so 46 in height.
    EXPECT_EQ(boxed.image.width - plain.image.width, 2 * static_cast<int>(std::ceil(0.55 * fs)));
    EXPECT_EQ(boxed.image.height - plain.image.height, 2 * static_cast<int>(std::ceil(0.28 * fs)));
    // Without a box the ink keeps the base inset ceil(0.45 fs) from every edge
    // (the glyphs sit inside a text frame just larger than their lines).
    const int inset = static_cast<int>(std::ceil(0.45 * fs));
    const Box ink = inkBox(plain.image);
    // The inset is ceil(36.45) = 37, so the ink must begin between columns 35 and 45. Top and
    // bottom get only a lower bound, since the line height may leave more room there.
    EXPECT_GE(ink.left, inset - 2);
    EXPECT_LE(ink.left, inset + 8);
    EXPECT_GE(plain.image.width - 1 - ink.right, inset - 2);
    EXPECT_LE(plain.image.width - 1 - ink.right, inset + 8);
    EXPECT_GE(ink.top, inset - 2);
    EXPECT_GE(plain.image.height - 1 - ink.bottom, inset - 2);
}

TEST_F(TextRasterizerTest, LongLinesWrapAtTheMaximumWidth) {
    const TextBitmap one = draw(request("Đà Lạt"));
    std::string longText;
    for (int i = 0; i < 8; ++i)
        longText += "Kỷ niệm mùa hè ở Đà Lạt ";
    const TextBitmap wrapped = draw(request(longText));
    const int inset = static_cast<int>(std::ceil(0.45 * 81));
    // The limit is 1652 for the lines, 2 px of tolerance and 37 px of inset on each side, 1728 in
    // all. The lower bound of 1344 catches lines that break far too early.
    EXPECT_LE(wrapped.image.width, static_cast<int>(std::ceil(0.86 * 1920)) + 2 + 2 * inset);
    EXPECT_GT(wrapped.image.width, static_cast<int>(0.7 * 1920));
    // Taking the insets off leaves the height of a single line, so the text must fill more than
    // three.
    EXPECT_GT(wrapped.image.height, 3 * (one.image.height - 2 * inset));
    // A single word longer than the width breaks inside the word.
    const TextBitmap word = draw(request(std::string(80, 'W')));
    EXPECT_LE(word.image.width, static_cast<int>(std::ceil(0.86 * 1920)) + 2 + 2 * inset);
}

TEST_F(TextRasterizerTest, LineSpacingAddsAShareOfTheFontSize) {
    const TextBitmap one = draw(request("Đà"));
    const TextBitmap two = draw(request("Đà\nĐà"));
    const TextBitmap three = draw(request("Đà\nĐà\nĐà"));
    // Subtracting two heights cancels the insets and leaves the step from one line to the next,
    // about 1.442 * 81 = 116.8 px.
    const int pitch = three.image.height - two.image.height;
    EXPECT_NEAR(two.image.height - one.image.height, pitch, 1);
    // Noto Sans lines are 1.362 em; the extra gap is 0.08 em.
    EXPECT_NEAR(pitch, (1.362 + 0.08) * 81, 2);
}

TEST_F(TextRasterizerTest, LinesAlignByTheAnchorColumn) {
    for (TextAlignment alignment : {TextAlignment::left, TextAlignment::center, TextAlignment::right}) {
        TextBitmapRequest r = request("Kỷ niệm mùa hè\nĐà Lạt");
        r.alignment = alignment;
        const TextBitmap b = draw(r);
        // Two lines of equal height meet around the middle row, so each half holds the ink of one
        // line.
        const int half = b.image.height / 2;
        const Box first = inkBox(b.image, 8, 0, half);
        const Box second = inkBox(b.image, 8, half, b.image.height);
        // Lines of nearly equal width would look the same under all three alignments, and the
        // checks below would prove nothing.
        ASSERT_GT(first.width(), second.width() + 100);
        SCOPED_TRACE(static_cast<int>(alignment));
        switch (alignment) {
        case TextAlignment::left:
            EXPECT_NEAR(first.left, second.left, 6);
            break;
        case TextAlignment::center:
            // left + right is twice the centre, so a tolerance of 8 lets the centres differ by 4
            // px.
            EXPECT_NEAR(first.left + first.right, second.left + second.right, 8);
            break;
        case TextAlignment::right:
            EXPECT_NEAR(first.right, second.right, 6);
            break;
        }
    }
}

TEST_F(TextRasterizerTest, BackgroundBoxHasAnAccentBarInTheTextColour) {
    TextBitmapRequest r = request("Đà Lạt");
    r.background = true;
    r.color = {1, 0, 0, 1};
    r.backgroundColor = {0, 0, 1, 1};
    const TextBitmap b = draw(r);
    const int inset = static_cast<int>(std::ceil(0.45 * 81));
    // The inset is 37 and the bar ceil(7.29) = 8, so the samples are columns 35, 38 and 47. The
    // last is still clear of the text, which starts after 45 px of padding, near column 82.
    const int bar = static_cast<int>(std::ceil(0.09 * 81));
    const std::uint8_t* middle = b.image.row(b.image.height / 2);
    auto pixel = [&](int x) {
        return std::array<int, 4>{middle[4 * x], middle[4 * x + 1], middle[4 * x + 2], middle[4 * x + 3]};
    };
    EXPECT_EQ(pixel(inset - 2)[3], 0) << "outside the box";
    EXPECT_EQ(pixel(inset + 1), (std::array<int, 4>{255, 0, 0, 255})) << "the bar";
    EXPECT_EQ(pixel(inset + bar + 2), (std::array<int, 4>{0, 0, 255, 255})) << "the box";
    EXPECT_EQ(b.image.row(inset - 2)[4 * (b.image.width / 2) + 3], 0) << "above the box";
}

TEST_F(TextRasterizerTest, ShadowFallsBelowAndOutlineDarkensTheEdges) {
    auto darkOpaque = [](const Image8& img) {
        int n = 0;
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) {
                const std::uint8_t* p = img.row(y) + 4 * x;
                // Adds 1 for each match. Darkness is read from the red byte alone, so a pure blue
                // or green fill would count as dark too.
                n += p[3] > 200 && p[0] < 40;
            }
        return n;
    };
    TextBitmapRequest r = request("Đà Lạt");
    const TextBitmap plain = draw(r);
    r.shadow = true;
    const TextBitmap shadowed = draw(r);
    // The threshold drops from 8 to 2 so that the faint rim of the shadow counts as ink.
    EXPECT_GT(inkBox(shadowed.image, 2).bottom, inkBox(plain.image, 2).bottom + 3);
    EXPECT_EQ(darkOpaque(shadowed.image), 0) << "the shadow is soft, never opaque";

    r.shadow = false;
    r.outline = true;
    const TextBitmap outlined = draw(r);
    EXPECT_GT(darkOpaque(outlined.image), 500);
    EXPECT_EQ(darkOpaque(plain.image), 0);

    // A fully transparent fill shows what casts the shadow: the outline does, the fill does not.
    r.color = {1, 1, 1, 0};
    r.outline = false;
    r.shadow = true;
    EXPECT_TRUE(inkBox(draw(r).image, 0).empty());
    r.outline = true;
    const TextBitmap outlineShadow = draw(r);
    r.shadow = false;
    const TextBitmap outlineOnly = draw(r);
    EXPECT_GT(inkBox(outlineShadow.image, 2).bottom, inkBox(outlineOnly.image, 2).bottom + 3);
}

// The typed part of a line stands exactly where it stands in the finished line.
TEST_F(TextRasterizerTest, PartlyTypedTextKeepsTheFinishedLayout) {
    // Centred, two lines: drawing only the typed prefix as its own text would
    // move both lines.
    const std::string text = "Kỷ niệm mùa hè\nở Đà Lạt";
    // The line break counts as one character: 14 in the first line, the break and 8 in the second.
    const int n = TextRasterizer::graphemeCount(text);
    ASSERT_EQ(n, 23);
    TextBitmapRequest r = request(text);
    r.alignment = TextAlignment::center;
    r.visibleCount = n;
    const TextBitmap full = draw(r);
    struct Case {
        int visible;
        const char* typed;
    };
    // Cut after a space or a line break, so no glyph of the hidden tail overlaps the typed one.
    const Case cases[] = {{3, "Kỷ "}, {8, "Kỷ niệm "}, {15, "the first line"}, {17, "first line and ở"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        r.visibleCount = c.visible;
        const TextBitmap part = draw(r);
        // The loop below reads both images at the same coordinates, so their sizes must agree
        // first.
        ASSERT_EQ(part.image.width, full.image.width);
        ASSERT_EQ(part.image.height, full.image.height);
        const Box ink = inkBox(part.image, 0);
        // A drawing without ink would give the loop nothing to compare and pass unnoticed.
        ASSERT_FALSE(ink.empty());
        int differing = 0;
        for (int y = 0; y < part.image.height; ++y)
            for (int x = 0; x < part.image.width; ++x) {
                const std::uint8_t* p = part.image.row(y) + 4 * x;
                const std::uint8_t* f = full.image.row(y) + 4 * x;
                // Clear pixels are skipped because the finished drawing may have ink of the hidden
                // tail there. A shifted glyph would still show up as differing pixels.
                if (p[3] != 0 && std::memcmp(p, f, 4) != 0) ++differing;
            }
        EXPECT_EQ(differing, 0) << "every typed pixel equals the finished one";
    }
    // Zero visible characters still yield a bitmap, with no ink at all, rather than a failed
    // render.
    r.visibleCount = 0;
    EXPECT_TRUE(inkBox(draw(r).image, 0).empty());
}

// visibleCount is measured in these units, so a combining mark must not count by itself, or typing
// would show the bare letter first.
TEST(GraphemeCountTest, CountsUserPerceivedCharacters) {
    struct Case {
        const char* text;
        int count;
    };
    const Case cases[] = {
        {"", 0},
        {"Kỷ", 2},                               // precomposed
        {"Ky\xCC\x89", 2},                       // y + combining hook above
        {"e\xCC\x82\xCC\x81", 1},                // e + circumflex + acute: ế decomposed
        {"a\r\nb", 3},                           // CR LF is one
        {"\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1}, // thumbs up with a skin tone
        {"Kỷ niệm mùa hè ở Đà Lạt", 23},
        {"ab\xFF", 3}, // an invalid byte counts as one replacement
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRasterizer::graphemeCount(c.text), c.count) << c.text;
}

TEST(BlankTextTest, OnlySpacesAndLineBreaksAreBlank) {
    // Unicode blanks count as well as ASCII ones: no-break space (C2 A0), ideographic space (E3 80
    // 80) and line separator (E2 80 A8).
    for (const char* blank : {"", " ", "\n\t \r\n", "\xC2\xA0", "\xE3\x80\x80 \xE2\x80\xA8", "\v"})
        EXPECT_TRUE(TextRasterizer::isBlank(blank)) << blank;
    // The last text ends in à, encoded C3 A0. Its second byte is also that of the no-break space,
    // so a check on single bytes could take it for blank.
    for (const char* text : {"a", " . ", "\n\xC3\xA0"})
        EXPECT_FALSE(TextRasterizer::isBlank(text)) << text;
}

} // namespace
} // namespace slideengine
