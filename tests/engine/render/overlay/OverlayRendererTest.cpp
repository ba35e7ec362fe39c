// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/OverlayRenderer.h"

#include "engine/render/FrameRenderer.h"
#include "engine/render/OverlayStage.h"

#include "engine/render/core/ColorConvert.h"
#include "engine/render/core/PixelOps.h"
#include "engine/render/core/PngWriter.h"
#include "engine/render/core/ThreadPool.h"
#include "engine/util/FileUrl.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace slideengine {
namespace {

// Renders text layers and logos over a flat grey frame and measures what changed. The helpers
// build a project and a renderer for it, draw one frame at a given time, and reduce the result to
// a bounding box, a pixel value or a coverage profile. Positions are worked out a second time in
// the tests from the layout formulas, and cached text bitmaps tell where the ink lies inside its
// block. The last tests go through the frame renderer and compare whole pictures with stored
// references.
const char* const vietnamese = "Kỷ niệm mùa hè ở Đà Lạt";
// About 0.214 in linear light. A mid grey lets both white text and a dark shadow show up as a
// change.
const float greyLinear = srgbToLinear(0.5f);

// Every pixel is opaque, so premultiplied and straight colour are the same and tests can read
// channels directly.
ImageF greyFrame(int w, int h) {
    ImageF frame(w, h);
    for (std::size_t i = 0; i < frame.pixels.size(); i += 4) {
        frame.pixels[i] = frame.pixels[i + 1] = frame.pixels[i + 2] = greyLinear;
        frame.pixels[i + 3] = 1.0f;
    }
    return frame;
}

struct SlideSpec {
    double duration;
    std::vector<TextLayer> texts;
};

Project makeProject(int w, int h, std::vector<SlideSpec> slides,
                    std::optional<LogoOverlay> logo = std::nullopt) {
    Project p;
    p.settings.width = w;
    p.settings.height = h;
    p.settings.fps = 30;
    for (SlideSpec& s : slides) {
        Slide slide;
        slide.duration = s.duration;
        slide.texts = std::move(s.texts);
        p.slides.push_back(std::move(slide));
    }
    p.logo = std::move(logo);
    return p;
}

// Many tests pass a temporary project and go on using the renderer, so the renderer must not
// depend on the project after it is built.
std::unique_ptr<OverlayRenderer> build(const Project& project) {
    return std::make_unique<OverlayRenderer>(project, Timeline(project.slides));
}

// Rows counted from the top, bounds inclusive.
struct Box {
    int left = 0, top = 0, right = -1, bottom = -1;
    bool empty() const { return right < left; }
};

std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "(" << b.left << ", " << b.top << ") - (" << b.right << ", " << b.bottom << ")";
}

// Pixels that differ from the input frame by more than a just visible step.
Box changedBox(const ImageF& frame, const ImageF& input, float threshold = 0.01f) {
    // Starts inside out, so the first differing pixel sets all four sides. If nothing differs,
    // right stays -1 and the box reads as empty.
    Box box{frame.width, frame.height, -1, -1};
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const float* a = frame.row(y) + 4 * x;
            const float* b = input.row(y) + 4 * x;
            if (std::abs(a[0] - b[0]) > threshold || std::abs(a[1] - b[1]) > threshold ||
                std::abs(a[2] - b[2]) > threshold) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

// The bitmap's pixels that change a grey frame by the same threshold.
Box bitmapInkBox(const Image8& img, float threshold = 0.01f) {
    Box box{img.width, img.height, -1, -1};
    const float* decode = srgbDecodeTable();
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = img.row(y) + 4 * x;
            const float a = p[3] / 255.0f;
            bool visible = false;
            // Puts the straight-alpha pixel over the grey and keeps the size of the change, which
            // comes to alpha times the distance from grey. A black shadow pixel therefore counts
            // from an alpha of about 0.047, since 0.047 * 0.214 is roughly 0.01.
            for (int c = 0; c < 3; ++c)
                visible |= std::abs(decode[p[c]] * a + greyLinear * (1 - a) - greyLinear) > threshold;
            if (visible) {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        }
    return box;
}

// The tolerance applies to each side separately, so a box that is shifted as well as one that is
// stretched can fail.
bool sameBox(const Box& a, const Box& b, int tolerance) {
    return std::abs(a.left - b.left) <= tolerance && std::abs(a.right - b.right) <= tolerance &&
           std::abs(a.top - b.top) <= tolerance && std::abs(a.bottom - b.bottom) <= tolerance;
}

class OverlayRendererTest : public testing::Test {
  protected:
    ThreadPool m_pool{4};

    // The renderer draws into the frame it is given, so every call starts from a new grey one and
    // nothing builds up between calls.
    ImageF render(const OverlayRenderer& renderer, double t, int w, int h) {
        ImageF frame = greyFrame(w, h);
        renderer.apply(frame, t, m_pool);
        return frame;
    }

    // Where the formulas put a w x h bitmap, as a box with rows from the top.
    static Box placedBox(OverlayAnchor anchor, int w, int h, int W, int H) {
        const double mx = 0.06 * W;
        const double my = 0.07 * H;
        const Vec2 u = unit(anchor);
        // The anchor fraction is taken once of the space inside the margins and once of the block
        // itself. At 0.5 this reduces to (W - w) / 2, and at 1 the right edge sits on the right
        // margin.
        const double x = mx + u.x * (W - 2 * mx) - u.x * w;
        const double y = H - (my + u.y * (H - 2 * my)) - (1 - u.y) * h; // bottom edge, y upwards
        // Rounding happens on the bottom edge with y upwards, before the flip to rows, and the
        // order matters. In a 720-row frame a 100-row block at the top has y = 720 - 50.4 - 100 =
        // 569.6, rounded to 570, so its top row is 50.
        const int left = static_cast<int>(std::lround(x));
        const int top = H - static_cast<int>(std::lround(y)) - h;
        return {left, top, left + w - 1, top + h - 1};
    }
};

// Each ready-made layer, alone, on a flat grey 1080p frame once its entrance is over.
TEST_F(OverlayRendererTest, ReadyMadeLayersRestWhereTheirAnchorsPutThem) {
    const int W = 1920, H = 1080;
    const TextLayer layers[] = {TextLayer::title(vietnamese), TextLayer::subtitle(vietnamese),
                                TextLayer::lowerThird(vietnamese), TextLayer::caption(vietnamese)};
    for (const TextLayer& layer : layers) {
        SCOPED_TRACE(layer.font + " " + std::string(rawValue(layer.anchor)));
        // The slide lasts 10 s and is drawn at 5 s, well clear of both the entrance and the exit.
        const auto renderer = build(makeProject(W, H, {{10, {layer}}}));
        const ImageF frame = render(*renderer, 5, W, H);
        // Asking for all the characters returns the finished bitmap, the same one the settled
        // frame was drawn from.
        const auto bitmap = renderer->textImage(layer, TextRasterizer::graphemeCount(layer.text));
        ASSERT_NE(bitmap, nullptr);
        const Box slot = placedBox(layer.anchor, bitmap->image.width, bitmap->image.height, W, H);
        Box expected = bitmapInkBox(bitmap->image);
        // Moves the ink box from bitmap coordinates to frame coordinates. The bitmap has an empty
        // border, so the ink is smaller than the slot.
        expected = {expected.left + slot.left, expected.top + slot.top, expected.right + slot.left,
                    expected.bottom + slot.top};
        const Box drawn = changedBox(frame, greyFrame(W, H));
        EXPECT_TRUE(sameBox(drawn, expected, 2)) << "drawn " << drawn << " expected " << expected;

        // Independent of the bitmap: the ink keeps the margins of 6 % of W and
        // 7 % of H plus the bitmap's inset of 0.45 of the font size.
        const double inset =
            std::ceil(0.45 * bitmap->fontSize) + (layer.background ? std::ceil(0.55 * bitmap->fontSize) : 0);
        const double vinset =
            std::ceil(0.45 * bitmap->fontSize) + (layer.background ? std::ceil(0.28 * bitmap->fontSize) : 0);
        const Vec2 u = unit(layer.anchor);
        if (u.x == 0) {
            // A background counts as changed pixels, so with one the drawn box begins at the outer
            // inset, without the padding.
            EXPECT_NEAR(drawn.left,
                        0.06 * W + (layer.background ? std::ceil(0.45 * bitmap->fontSize) : inset), 8);
        } else if (u.x == 0.5) {
            // For a centred box the two sides add up to the frame width, whatever the width of the
            // text.
            EXPECT_NEAR(drawn.left + drawn.right, W, 12);
        }
        if (u.y == 0) {
            // The upper bound leaves 0.4 of the font size for the gap between the top of the line
            // and the top of its tallest glyph.
            EXPECT_GE(drawn.top, 0.07 * H + vinset - 4);
            EXPECT_LE(drawn.top, 0.07 * H + vinset + 0.4 * bitmap->fontSize);
        } else if (u.y == 1) {
            // Without a background the lower bound drops the inset altogether, so ink reaching
            // below the line still passes.
            EXPECT_GE(H - 1 - drawn.bottom,
                      0.07 * H + (layer.background ? std::ceil(0.45 * bitmap->fontSize) : 0) - 4);
            EXPECT_LE(H - 1 - drawn.bottom, 0.07 * H + vinset + 0.5 * bitmap->fontSize);
        } else {
            EXPECT_NEAR(drawn.top + drawn.bottom, H, 0.4 * bitmap->fontSize);
        }
    }
}

TEST_F(OverlayRendererTest, EveryAnchorPlacesTheBlockOnItsGridPoint) {
    const int W = 1280, H = 720;
    for (OverlayAnchor anchor : allOverlayAnchors) {
        SCOPED_TRACE(std::string(rawValue(anchor)));
        TextLayer layer;
        // Two lines of different length, so the block is wider than one of its lines.
        layer.text = "Đà Lạt\nmùa hè";
        layer.anchor = anchor;
        // With no entrance and no shadow the frame at 1 s is settled and the ink has hard edges,
        // which allows a tolerance of one pixel.
        layer.effect = TextEffect::none;
        layer.shadow = false;
        const auto renderer = build(makeProject(W, H, {{4, {layer}}}));
        const ImageF frame = render(*renderer, 1, W, H);
        const auto bitmap = renderer->textImage(layer, TextRasterizer::graphemeCount(layer.text));
        ASSERT_NE(bitmap, nullptr);
        const Box slot = placedBox(anchor, bitmap->image.width, bitmap->image.height, W, H);
        Box ink = bitmapInkBox(bitmap->image);
        ink = {ink.left + slot.left, ink.top + slot.top, ink.right + slot.left, ink.bottom + slot.top};
        EXPECT_TRUE(sameBox(changedBox(frame, greyFrame(W, H)), ink, 1))
            << changedBox(frame, greyFrame(W, H)) << " vs " << ink;
    }
}

// The same project at 720p and 2160p is the same picture scaled.
TEST_F(OverlayRendererTest, LayoutScalesWithTheFrame) {
    TextLayer layer = TextLayer::lowerThird(vietnamese);
    layer.effect = TextEffect::none;
    // A new renderer for each size, since the layout is worked out from the project's own width
    // and height.
    auto boxAt = [&](int W, int H) {
        const auto renderer = build(makeProject(W, H, {{4, {layer}}}));
        return changedBox(render(*renderer, 2, W, H), greyFrame(W, H));
    };
    const Box small = boxAt(1280, 720);
    const Box large = boxAt(3840, 2160);
    // The few whole-pixel steps (insets rounded up, 2 extra pixels) do not scale.
    EXPECT_NEAR(large.left, 3 * small.left, 16);
    // The sides are inclusive pixel numbers, so even exact scaling puts the right side at 3 *
    // right + 2; the tolerance takes this in.
    EXPECT_NEAR(large.right, 3 * small.right, 16);
    EXPECT_NEAR(large.top, 3 * small.top, 16);
    EXPECT_NEAR(large.bottom, 3 * small.bottom, 16);
}

// A fade layer with delay 0.3 on the second slide, whose hold is 10 s to 14 s.
TEST_F(OverlayRendererTest, FadeAlphaFollowsTheEntranceAndTheExit) {
    const int W = 960, H = 540;
    TextLayer layer;
    layer.text = "Đà Lạt";
    layer.effect = TextEffect::fade;
    layer.shadow = false;
    // The first slide has no text, so the times below also show that a layer runs on its own
    // slide's clock and not the video's.
    const auto renderer = build(makeProject(W, H, {{10, {}}, {4, {layer}}}));
    const ImageF input = greyFrame(W, H);
    const ImageF full = render(*renderer, 12, W, H);
    // The brightest pixel is inside a glyph, where the text is opaque white.
    std::size_t brightest = 0;
    for (std::size_t i = 0; i < full.pixels.size(); i += 4)
        if (full.pixels[i] > full.pixels[brightest]) brightest = i;
    // Makes sure the probe is fully white; on a half-covered edge pixel the alpha measured below
    // would come out too low.
    ASSERT_NEAR(full.pixels[brightest], 1.0f, 1e-4);

    struct Case {
        double t;
        double alpha;
    };
    // The entrance runs from 10.3 to 11.0 and slows towards its end: halfway, 1 - 0.5^3 = 0.875.
    // The exit runs from 13.5 to 14.0 along a smooth curve: at 13.9 it is 0.8 through, and 1 - (3
    // * 0.64 - 2 * 0.512) = 0.104.
    const Case cases[] = {{10.2, 0},    {10.3, 0},     {10.65, 0.875}, {11.0, 1}, {13.5, 1},
                          {13.75, 0.5}, {13.9, 0.104}, {14.0, 0},      {14.1, 0}};
    for (const Case& c : cases) {
        const ImageF frame = render(*renderer, c.t, W, H);
        // Solves grey + alpha * (1 - grey) for alpha, which is valid because the text is pure
        // white at this pixel.
        const double measured = (frame.pixels[brightest] - greyLinear) / (1.0 - greyLinear);
        EXPECT_NEAR(measured, c.alpha, 2e-3) << c.t;
        if (c.alpha == 0) {
            // At zero alpha the comparison is exact, so the layer must be left out and not blended
            // in with a tiny weight.
            EXPECT_EQ(frame.pixels, input.pixels) << c.t;
        }
    }
    EXPECT_EQ(renderer->cache().size(), 1u) << "one bitmap, faded per frame";
}

TEST_F(OverlayRendererTest, TypewriterRevealsTheFinishedTextInPlace) {
    const int W = 960, H = 540;
    TextLayer layer = TextLayer::caption("Kỷ niệm mùa hè\nở Đà Lạt");
    layer.shadow = false; // so every typed pixel can be compared exactly
    const int n = TextRasterizer::graphemeCount(layer.text);
    // Characters are counted as the reader sees them, accents included: 14 on the first line, the
    // line break, and 8 on the second.
    ASSERT_EQ(n, 23);
    const auto renderer = build(makeProject(W, H, {{6, {layer}}}));
    const double tIn = 0.3;
    // Each character takes 0.06 s, the line break too, so the whole text needs 1.38 s.
    const double duration = 0.06 * n;
    const ImageF input = greyFrame(W, H);
    EXPECT_EQ(render(*renderer, tIn, W, H).pixels, input.pixels) << "nothing typed yet";

    const ImageF full = render(*renderer, tIn + duration, W, H);
    const Box fullBox = changedBox(full, input);
    int previousRight = -1;
    // Counts inside the first line, at its line break (15), early in the second line and at the
    // end.
    for (int k : {4, 8, 15, 17, 23}) {
        SCOPED_TRACE(k);
        // Half a step before the boundary, so that rounding in the time cannot move the frame to
        // another count. For k = 4 the time is 0.3 + 0.06 * 3.5 = 0.51.
        const ImageF part = render(*renderer, tIn + duration * (k - 0.5) / n, W, H);
        int differing = 0;
        for (std::size_t i = 0; i < part.pixels.size(); ++i)
            if (part.pixels[i] != input.pixels[i] && part.pixels[i] != full.pixels[i]) ++differing;
        EXPECT_EQ(differing, 0) << "typed glyphs stand where the finished text has them";
        const Box box = changedBox(part, input);
        EXPECT_EQ(box.top, fullBox.top);
        EXPECT_GE(box.left, fullBox.left);
        EXPECT_LE(box.left, fullBox.left + 2);
        // From character 16 on, typing continues at the start of the second line, so the right
        // side stops growing.
        if (k <= 15) {
            EXPECT_GT(box.right, previousRight);
            previousRight = box.right;
        }
    }
    // One bitmap per visible count, drawn once each however many frames show it.
    const std::size_t cached = renderer->cache().size();
    // Draws the same moment thirty times; the count of cached bitmaps must not rise.
    for (int i = 0; i < 30; ++i)
        render(*renderer, tIn + duration * 0.7, W, H);
    EXPECT_EQ(renderer->cache().size(), cached);
    EXPECT_LE(cached, static_cast<std::size_t>(n));
}

TEST_F(OverlayRendererTest, FramesWithNothingToDrawAreLeftUntouched) {
    const int W = 640, H = 360;
    TextLayer blank;
    blank.text = " \n\t\xC2\xA0";
    TextLayer late;
    // Keeps its default delay of 0.3 s, so it has not started at 0.1 s.
    late.text = "Đà Lạt";
    LogoOverlay missingLogo;
    missingLogo.url = fileUrlFromPath("/nonexistent/logo.png");
    LogoOverlay remoteLogo;
    remoteLogo.url = "https://example.com/logo.png";
    struct Case {
        const char* name;
        Project project;
        double t;
        // Whether the renderer has nothing to draw at any time. A layer that is merely not showing
        // at this moment leaves the frame alone but does not make the renderer empty.
        bool empty;
    };
    const Case cases[] = {
        {"no layers, no logo", makeProject(W, H, {{4, {}}, {4, {}}}), 2, true},
        {"blank text only", makeProject(W, H, {{4, {blank}}}), 2, true},
        {"outside the window", makeProject(W, H, {{4, {late}}}), 0.1, false},
        {"after the hold", makeProject(W, H, {{4, {late}}, {4, {}}}), 5, false},
        {"unreadable logo", makeProject(W, H, {{4, {}}}, missingLogo), 2, true},
        {"logo that is not a local file", makeProject(W, H, {{4, {}}}, remoteLogo), 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto renderer = build(c.project);
        // The unreadable and the remote logo must come out as no logo, without an exception from
        // the constructor.
        EXPECT_EQ(renderer->isEmpty(), c.empty);
        const ImageF input = greyFrame(W, H);
        EXPECT_EQ(render(*renderer, c.t, W, H).pixels, input.pixels);
    }
    // Layers of slides the timeline has no entry for never show.
    const Project project = makeProject(W, H, {{4, {late}}});
    // The project has one slide with text, but with an empty timeline that text has no time at
    // which it could appear.
    const OverlayRenderer renderer(project, Timeline());
    EXPECT_TRUE(renderer.isEmpty());
}

// Adds a red logo file and ways to measure it. Red raises the red channel from grey to 1 and
// lowers green and blue to 0, so coverage can be read from a single channel.
class LogoTest : public OverlayRendererTest {
  protected:
    // An opaque red PNG, 400 x 200 unless told.
    std::string writeLogo(int width = 400, int height = 200) {
        Image8 logo(width, height);
        for (std::size_t i = 0; i < logo.pixels.size(); i += 4) {
            logo.pixels[i] = 255;
            logo.pixels[i + 3] = 255;
        }
        const std::string path = (m_dir / "logo.png").string();
        writePng(logo, path);
        return fileUrlFromPath(path);
    }

    // How much of each pixel the logo covers, times its opacity, from the red channel.
    static std::vector<double> coverage(const ImageF& frame) {
        std::vector<double> c(static_cast<std::size_t>(frame.width) * frame.height);
        // Inverts grey + c * (1 - grey). The answer is right only where nothing but the red logo
        // has been drawn.
        for (std::size_t i = 0; i < c.size(); ++i)
            c[i] = (frame.pixels[4 * i] - greyLinear) / (1.0 - greyLinear);
        return c;
    }

    struct Extent {
        double start, length; // along one axis, pixels from the top or the left
    };
    // From the sum and first moment of coverage along a line through the logo.
    static Extent extentAlong(const std::vector<double>& c, int count, int stride, int offset,
                              double opacity) {
        double sum = 0, moment = 0;
        for (int i = 0; i < count; ++i) {
            const double v = c[static_cast<std::size_t>(offset + i * stride)];
            sum += v;
            moment += v * (i + 0.5);
        }
        const double length = sum / opacity;
        return {moment / sum - length / 2, length};
    }

    // Holds the logo file for as long as the test runs.
    velmora::test::TempDir m_dir;
};

TEST_F(LogoTest, DefaultLogoSitsInTheTopRightCornerAtItsSize) {
    const int W = 1920, H = 1080;
    LogoOverlay logo;
    logo.url = writeLogo();
    const auto renderer = build(makeProject(W, H, {{4, {}}}, logo));
    ASSERT_FALSE(renderer->isEmpty());
    const std::vector<double> c = coverage(render(*renderer, 1, W, H));
    // A column and a row through the logo's middle.
    const double width = 400 * 129.6 / 200;
    const int column = static_cast<int>(W - 43.2 - width / 2);
    const int row = static_cast<int>(43.2 + 129.6 / 2);
    // A column is read with a stride of one row; the row below is read with a stride of 1 from the
    // row's first pixel.
    const Extent vertical = extentAlong(c, H, W, column, 0.9);
    const Extent horizontal = extentAlong(c, W, 1, row * W, 0.9);
    EXPECT_NEAR(vertical.length, 129.6, 0.1);
    EXPECT_NEAR(vertical.start, 43.2, 0.1);
    EXPECT_NEAR(horizontal.length, width, 0.1);
    EXPECT_NEAR(W - (horizontal.start + horizontal.length), 43.2, 0.1);
    EXPECT_NEAR(c[static_cast<std::size_t>(row * W + column)], 0.9, 1e-3) << "opacity 0.9";
}

TEST_F(LogoTest, AnchorSizeAndMarginPlaceTheLogo) {
    const int W = 1280, H = 720;
    struct Case {
        OverlayAnchor anchor;
        double size, margin;
        double top, height, left, width; // expected, in pixels
        double tolerance;                // an edge cut by the frame loses its soft half pixel
    };
    // Size and margin are both fractions of the frame height, for the horizontal margin too.
    const double m = 0.05 * 720;
    const double n = 0.01 * 720;
    // For the right anchor, 0.1 * 720 = 72 high and 144 wide puts the left edge at 1280 - 7.2 -
    // 144 = 1128.8. For the top anchor, 0.001 * 720 = 0.72 is raised to 8. A size of 3 is held to
    // 720, so the logo is 1440 wide and starts at -160.
    const Case cases[] = {
        {OverlayAnchor::bottomLeft, 0.2, 0.05, 720 - m - 144, 144, m, 288, 0.15},
        {OverlayAnchor::center, 0.2, 0.05, (720 - 144) / 2.0, 144, (1280 - 288) / 2.0, 288, 0.15},
        {OverlayAnchor::right, 0.1, 0.01, (720 - 72) / 2.0, 72, 1280 - n - 144, 144, 0.15},
        {OverlayAnchor::top, 0.001, 0.01, n, 8, (1280 - 16) / 2.0, 16, 0.15}, // at least 8 pixels high
        {OverlayAnchor::bottomRight, 3, 0, 0, 720, 1280 - 1440, 1440, 1.0},   // never higher than the frame
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(rawValue(k.anchor)) + " size " + std::to_string(k.size));
        LogoOverlay logo;
        logo.url = writeLogo();
        logo.anchor = k.anchor;
        logo.size = k.size;
        logo.margin = k.margin;
        logo.opacity = 1;
        const auto renderer = build(makeProject(W, H, {{4, {}}}, logo));
        const std::vector<double> c = coverage(render(*renderer, 1, W, H));
        const int column = std::clamp(static_cast<int>(k.left + k.width / 2), 0, W - 1);
        const int row = std::clamp(static_cast<int>(k.top + k.height / 2), 0, H - 1);
        const Extent vertical = extentAlong(c, H, W, column, 1);
        EXPECT_NEAR(vertical.start, k.top, k.tolerance);
        EXPECT_NEAR(vertical.length, k.height, k.tolerance);
        // A logo cut off at the left cannot be measured along its row, so for that case it is
        // enough that the frame's first pixel is covered.
        if (k.left >= 0) {
            const Extent horizontal = extentAlong(c, W, 1, row * W, 1);
            EXPECT_NEAR(horizontal.start, k.left, k.tolerance);
            EXPECT_NEAR(horizontal.length, k.width, k.tolerance);
        } else {
            EXPECT_NEAR(c[static_cast<std::size_t>(row * W)], 1, 1e-3) << "cropped at the frame's left edge";
        }
    }
}

TEST_F(LogoTest, LogoReachingPastTheFrameIsCropped) {
    const int W = 1280, H = 720;
    LogoOverlay logo;
    logo.url = writeLogo();
    logo.anchor = OverlayAnchor::topLeft;
    logo.size = 0.2;    // 144 x 288 pixels
    logo.margin = -0.1; // corner at (-72, -72)
    logo.opacity = 1;
    const auto renderer = build(makeProject(W, H, {{4, {}}}, logo));
    const std::vector<double> c = coverage(render(*renderer, 1, W, H));
    // The logo's lower right corner falls at (-72 + 288, -72 + 144) = (216, 72). The four points
    // lie in the frame's corner, just inside that corner, just right of it and just below it.
    auto at = [&](int x, int row) { return c[static_cast<std::size_t>(row * W + x)]; };
    EXPECT_NEAR(at(0, 0), 1, 1e-3);
    EXPECT_NEAR(at(210, 66), 1, 1e-3);
    EXPECT_NEAR(at(220, 10), 0, 1e-3);
    EXPECT_NEAR(at(10, 76), 0, 1e-3);
}

// A logo's buffers stay within a bound set by the frame: a sliver that would
// scale to tens of thousands of pixels wide is skipped (it once took over a
// gigabyte, or threw bad_alloc out of the constructor), while a wide banner
// reaching past the frame is still drawn.
TEST_F(LogoTest, ALogoTooLargeToDrawIsSkippedWithinBoundedMemory) {
    const int W = 1920, H = 1080;
    struct Case {
        const char* name;
        int width, height;
        double size;
        bool drawn;
    };
    // At full height the 518 x 1 sliver would be 518 * 1080 = 559440 pixels wide, and at the
    // default size still about 67000. The banner is 216 high and 4320 wide, more than twice the
    // frame's width.
    const Case cases[] = {
        {"sliver at full height", 518, 1, 1.0, false},
        {"sliver at the default size", 518, 1, 0.12, false},
        {"banner wider than the frame", 2000, 100, 0.2, true},
        {"square at full height", 1000, 1000, 1.0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LogoOverlay logo;
        logo.url = writeLogo(k.width, k.height);
        logo.size = k.size;
        logo.anchor = OverlayAnchor::center;
        logo.opacity = 1;
        std::unique_ptr<OverlayRenderer> renderer;
        ASSERT_NO_THROW(renderer = build(makeProject(W, H, {{4, {}}}, logo)));
        // A skipped logo leaves the optional empty; the renderer itself is still built and can be
        // used.
        ASSERT_EQ(renderer->logo().has_value(), k.drawn);
        const ImageF frame = render(*renderer, 1, W, H);
        if (!k.drawn) {
            // The bare frame holds two values, the grey of the colours and the 1 of alpha, so a
            // trace of the logo would show as a third.
            for (float v : frame.pixels)
                ASSERT_TRUE(v == greyLinear || v == 1.0f) << "nothing of a skipped logo is drawn";
            continue;
        }
        const ImageF& image = renderer->logo()->image;
        // The scaled picture may hold up to sixteen frames' worth of pixels. The product is taken
        // in double so that it cannot overflow an int.
        EXPECT_LE(double(image.width) * image.height, 16.0 * W * H);
        const float* middle = frame.row(H / 2) + 4 * (W / 2);
        EXPECT_NEAR(middle[0], 1.0f, 1e-3) << "the logo covers the frame's middle";
    }
}

TEST_F(LogoTest, OpacityOutsideTheUnitRangeIsClamped) {
    const int W = 640, H = 360;
    struct Case {
        double opacity;
        double coverage; // at the logo's middle
    };
    // Values on both sides of the range and at its ends: 3 acts as 1, and -0.5 acts as 0.
    const Case cases[] = {{3, 1}, {1, 1}, {0.5, 0.5}, {0, 0}, {-0.5, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.opacity);
        LogoOverlay logo;
        logo.url = writeLogo();
        logo.anchor = OverlayAnchor::center;
        logo.opacity = k.opacity;
        const auto renderer = build(makeProject(W, H, {{4, {}}}, logo));
        const ImageF frame = render(*renderer, 1, W, H);
        const float* middle = frame.row(H / 2) + 4 * (W / 2);
        EXPECT_NEAR((middle[0] - greyLinear) / (1 - greyLinear), k.coverage, 1e-4);
        // Green is where an unclamped opacity would show: with 3 the frame's share would be 1 - 3
        // = -2, a negative colour.
        EXPECT_NEAR(middle[1], greyLinear * (1 - k.coverage), 1e-4)
            << "the frame beneath is never over-darkened";
        EXPECT_FLOAT_EQ(middle[3], 1.0f);
        for (float v : frame.pixels)
            ASSERT_TRUE(v >= 0.0f && v <= 1.0f);
    }
}

TEST_F(LogoTest, LogoIsDrawnOverTheText) {
    const int W = 640, H = 360;
    LogoOverlay logo;
    logo.url = writeLogo();
    logo.anchor = OverlayAnchor::center;
    logo.opacity = 1;
    logo.size = 0.3;
    TextLayer layer = TextLayer::title("ĐĐĐĐ");
    layer.effect = TextEffect::none;
    const auto renderer = build(makeProject(W, H, {{4, {layer}}}, logo));
    const ImageF frame = render(*renderer, 1, W, H);
    const float* middle = frame.row(H / 2) + 4 * (W / 2);
    EXPECT_NEAR(middle[0], 1.0f, 1e-4);
    // Opaque red has no green, so white text drawn after the logo would lift this channel above
    // zero.
    EXPECT_NEAR(middle[1], 0.0f, 1e-4);
}

// Several threads drawing frames of one renderer at once get what one thread gets.
TEST_F(OverlayRendererTest, ConcurrentFramesMatchSequentialOnes) {
    const int W = 480, H = 270;
    TextLayer a = TextLayer::caption("Kỷ niệm mùa hè ở Đà Lạt");
    TextLayer b = TextLayer::title("Đà Lạt");
    const Project project = makeProject(W, H, {{3, {a, b}}, {3, {b}}});
    std::vector<double> times;
    // Quarter-second steps from 0 to 5.75 s pass through both slides, with their entrances, holds
    // and exits.
    for (int i = 0; i < 24; ++i)
        times.push_back(i * 0.25);
    std::vector<ImageF> expected;
    {
        // The expected frames come from a renderer of their own, so the threads below begin with
        // an empty cache and may ask for the same bitmap at the same time.
        const auto renderer = build(project);
        for (double t : times)
            expected.push_back(render(*renderer, t, W, H));
    }
    const auto renderer = build(project);
    std::vector<ImageF> actual(times.size());
    std::vector<std::thread> threads;
    for (int k = 0; k < 4; ++k)
        threads.emplace_back([&, k] {
            // Thread k takes frames k, k + 4, k + 8 and so on. Each slot of the result is written
            // by one thread, so the vector needs no lock, and it must not be resized meanwhile.
            for (std::size_t i = static_cast<std::size_t>(k); i < times.size(); i += 4) {
                ImageF frame = greyFrame(W, H);
                // The threads also share one pool, so its parallelFor is called from several
                // outside threads at once.
                renderer->apply(frame, times[i], m_pool);
                actual[i] = std::move(frame);
            }
        });
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < times.size(); ++i)
        EXPECT_EQ(actual[i].pixels, expected[i].pixels) << times[i];
}

// The frame renderer's overlay step is this renderer.
TEST_F(OverlayRendererTest, FrameRendererStageDrawsTheOverlays) {
    const int W = 480, H = 270;
    const Project project = makeProject(W, H, {{4, {TextLayer::title("Đà Lạt")}}});
    const Timeline timeline(project.slides);
    const auto stage = makeOverlayStage(project, timeline, m_pool);
    ImageF staged = greyFrame(W, H);
    stage->apply(staged, 2);
    EXPECT_EQ(staged.pixels, render(*build(project), 2, W, H).pixels);
    // Guards against both sides drawing nothing, which would make the comparison above pass.
    EXPECT_NE(staged.pixels, greyFrame(W, H).pixels);
}

// Overlays are drawn before the whole-video fade, so the fade darkens them too.
TEST_F(OverlayRendererTest, WholeVideoFadeDarkensTheOverlays) {
    Project project = makeProject(480, 270, {{4, {TextLayer::title("ĐĐĐ")}}});
    project.slides[0].imageURL = velmora::test::testPhotos().urls[0];
    // With no entrance and no delay the text is fully there at both sampled times, so the fade
    // from black is the only thing that differs between them.
    project.slides[0].texts[0].effect = TextEffect::none;
    project.slides[0].texts[0].delay = 0;
    project.settings.fadeInFromBlack = 1;
    // Copied after the photo and the fade are set, so the two projects differ in nothing but the
    // text.
    Project plainProject = project;
    plainProject.slides[0].texts.clear();
    FrameRenderer plain(plainProject);
    // At 2 s the one-second fade is over, so this is the photo at full brightness.
    const ImageF photo = plain.image(2);
    FrameRenderer renderer(project);
    const ImageF settled = renderer.image(2);
    // The pixel the text brightens most lies inside a white glyph.
    std::size_t brightest = 0;
    // Takes the largest gain over the photo and not the brightest pixel, which might belong to the
    // photo.
    for (std::size_t i = 0; i < settled.pixels.size(); i += 4)
        if (settled.pixels[i] - photo.pixels[i] > settled.pixels[brightest] - photo.pixels[brightest])
            brightest = i;
    ASSERT_NEAR(settled.pixels[brightest], 1.0f, 1e-3);
    // Shows that the white comes from the text and not from a bright spot in the photo.
    ASSERT_LT(photo.pixels[brightest], 0.9f);
    const ImageF halfway = renderer.image(0.5);
    // Halfway through the fade the linear value is halved, so a white glyph reads 0.5. Text drawn
    // after the fade would still read 1.
    EXPECT_NEAR(halfway.pixels[brightest], 0.5f, 2e-3);
}

// --- Regression images: one per effect halfway through its entrance, and a
// scene of the four ready-made layers with a logo. Set
// VELMORA_UPDATE_REFERENCES=1 to write missing or changed references.

std::filesystem::path referenceDir() {
    return std::filesystem::path(VELMORA_SOURCE_DIR) / "tests/engine/render/overlay/reference";
}

// Compares the frame with a stored picture after converting it to 8-bit sRGB, the form the
// reference has on disk. The assertions return from this function alone, so the calling test goes
// on with its next picture.
void expectMatchesReference(const ImageF& frame, const std::string& name, ThreadPool& pool) {
    Image8 actual;
    toSrgb8(frame, actual, pool);
    const std::filesystem::path reference = referenceDir() / (name + ".png");
    // Updating writes the picture and returns before any comparison, so such a run says nothing
    // about whether the output is right.
    if (std::getenv("VELMORA_UPDATE_REFERENCES")) {
        writePng(actual, reference.string());
        return;
    }
    ASSERT_TRUE(std::filesystem::exists(reference)) << "missing reference " << reference;
    const Image8 expected = readPng(reference.string());
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    Image8 diff(actual.width, actual.height);
    int largest = 0;
    double total = 0;
    for (std::size_t i = 0; i < actual.pixels.size(); ++i) {
        const int d = std::abs(static_cast<int>(actual.pixels[i]) - expected.pixels[i]);
        largest = std::max(largest, d);
        total += d;
        // Differences are made eight times larger so that they can be seen, reaching full
        // brightness from 32 up. Alpha is set to opaque, or the picture would be invisible.
        diff.pixels[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(std::min(255, d * 8));
    }
    const double mean = total / static_cast<double>(actual.pixels.size());
    // Small differences in antialiasing are fine; a moved or missing glyph is not.
    const bool ok = largest <= 24 && mean <= 0.05;
    EXPECT_TRUE(ok) << name << ": largest difference " << largest << ", mean " << mean;
    if (!ok) {
        // Failed pictures go to the system's temporary folder, which leaves the references
        // untouched. A later failure under the same name overwrites them.
        const std::filesystem::path out = std::filesystem::temp_directory_path() / "velmora-overlay-failures";
        std::filesystem::create_directories(out);
        writePng(actual, (out / (name + "-actual.png")).string());
        writePng(diff, (out / (name + "-diff.png")).string());
        ADD_FAILURE() << "actual and difference written to " << out;
    }
}

TEST_F(OverlayRendererTest, EachEffectHalfwayLooksAsReviewed) {
    const int W = 480, H = 270;
    for (TextEffect effect : allTextEffects) {
        SCOPED_TRACE(std::string(rawValue(effect)));
        TextLayer layer;
        layer.text = "Kỷ niệm mùa hè\nở Đà Lạt";
        layer.size = 0.1;
        layer.anchor = OverlayAnchor::center;
        layer.effect = effect;
        // Without a delay the entrance begins at time 0, so half its duration is also the time to
        // draw.
        layer.delay = 0;
        // Vary the styles too, so the review covers them all.
        layer.outline = effect == TextEffect::none || effect == TextEffect::pop;
        layer.background = effect == TextEffect::slideUp || effect == TextEffect::wipe;
        layer.color = effect == TextEffect::typewriter ? RGBAColor::gold() : RGBAColor::white();
        const auto renderer = build(makeProject(W, H, {{4, {layer}}}));
        // The duration depends on the effect and, for typing, on the number of characters: 23 *
        // 0.06 / 2 = 0.69 s. The count is taken from the renderer's own record of the layer.
        const double t = entranceDuration(effect, renderer->actives()[0].characterCount) / 2;
        // The effect's raw value is part of the file name, so renaming it means a new reference
        // picture.
        expectMatchesReference(render(*renderer, t, W, H),
                               std::string("effect-") + std::string(rawValue(effect)), m_pool);
    }
}

TEST_F(OverlayRendererTest, ReadyMadeSceneLooksAsReviewed) {
    const int W = 960, H = 540;
    velmora::test::TempDir dir;
    Image8 logoImage(120, 120);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            std::uint8_t* p = logoImage.row(y) + 4 * x;
            // Everything within 58 pixels of the middle is opaque, which makes a filled disc. 59.5
            // is the middle of pixel numbers 0 to 119.
            const bool ring = std::hypot(x - 59.5, y - 59.5) < 58;
            p[0] = 40;
            // Runs from 120 to 239 across the picture and so fits in a byte. The slope would
            // reveal a logo that was mirrored.
            p[1] = static_cast<std::uint8_t>(120 + x);
            p[2] = 200;
            p[3] = ring ? 255 : 0;
        }
    const std::string path = (dir / "logo.png").string();
    writePng(logoImage, path);
    LogoOverlay logo;
    logo.url = fileUrlFromPath(path);
    const Project project = makeProject(
        W, H,
        {{6,
          {TextLayer::title("Kỷ niệm mùa hè"), TextLayer::subtitle("ở Đà Lạt"),
           TextLayer::lowerThird("Nguyễn Thị Ánh Tuyết"), TextLayer::caption("Đồi thông, hồ Xuân Hương")}}},
        logo);
    const auto renderer = build(project);
    // At 4 s of a 6 s slide the layers have arrived and have not begun to leave.
    expectMatchesReference(render(*renderer, 4, W, H), "ready-made-scene", m_pool);
}

} // namespace
} // namespace slideengine
