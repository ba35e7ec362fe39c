// SPDX-License-Identifier: GPL-3.0-or-later
// What a viewer sees: charts of flat colour patches exported for real, decoded
// as a player shows them, against the photos' own sRGB values and against the
// live preview.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/SlideshowRenderer.h"
#include "engine/preview/SlideshowPreview.h"
#include "media/MediaProbe.h"
#include "render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

struct Patch {
    const char* name;
    std::uint8_t r, g, b;
};

// A grey ramp over the video range, primaries, skin tones and near-black.
constexpr Patch kPatches[] = {
    {"grey16", 16, 16, 16},       {"grey48", 48, 48, 48},     {"grey80", 80, 80, 80},
    {"grey112", 112, 112, 112},   {"grey128", 128, 128, 128}, {"grey160", 160, 160, 160},
    {"grey192", 192, 192, 192},   {"grey224", 224, 224, 224}, {"grey235", 235, 235, 235},
    {"red", 255, 0, 0},           {"green", 0, 255, 0},       {"blue", 0, 0, 255},
    {"softRed", 200, 40, 40},     {"softGreen", 40, 160, 60}, {"softBlue", 50, 70, 190},
    {"lightSkin", 224, 172, 140}, {"darkSkin", 141, 85, 36},  {"nearBlack4", 4, 4, 4},
    {"nearBlack10", 10, 6, 3},    {"black", 0, 0, 0},
};
constexpr int kPatchCount = static_cast<int>(std::size(kPatches));
constexpr int kColumns = 5, kRows = 4;
static_assert(kColumns * kRows == kPatchCount);

struct Box {
    int x0, y0, x1, y1;
};

// The middle half of patch i in each direction, away from the edges where
// resampling and chroma subsampling mix neighbours.
Box interior(int i, int width, int height) {
    const int pw = width / kColumns, ph = height / kRows;
    const int x = (i % kColumns) * pw, y = (i / kColumns) * ph;
    return {x + pw / 4, y + ph / 4, x + 3 * pw / 4, y + 3 * ph / 4};
}

// The chart with patch i at position (i + shift) mod count.
Image8 chart(int width, int height, int shift = 0) {
    Image8 image(width, height);
    const int pw = width / kColumns, ph = height / kRows;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int at = std::min(y / ph, kRows - 1) * kColumns + std::min(x / pw, kColumns - 1);
            const Patch& p = kPatches[(at + kPatchCount - shift) % kPatchCount];
            std::uint8_t* px = image.row(y) + 4 * x;
            px[0] = p.r;
            px[1] = p.g;
            px[2] = p.b;
            px[3] = 255;
        }
    return image;
}

std::array<double, 3> mean(const Image8& image, const Box& box) {
    std::array<double, 3> sum{};
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += image.row(y)[4 * x + c];
    const double n = double(box.x1 - box.x0) * (box.y1 - box.y0);
    for (double& s : sum)
        s /= n;
    return sum;
}

double meanLuma(const velmora::test::DecodedFrame& frame, const Box& box) {
    const int width = frame.rgb.width;
    double sum = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            sum += frame.luma[static_cast<size_t>(y) * width + x];
    return sum / (double(box.x1 - box.x0) * (box.y1 - box.y0));
}

struct PatchMeans {
    std::array<double, 3> rgb; // as shown
    double luma;               // Y' as coded
};

// One exported chart: a fade from black over the first second, then the chart
// at rest. Every frame is decoded once and its patch means kept.
class ExportedChart : public ::testing::Test {
  protected:
    static constexpr int kWidth = 640, kHeight = 360, kFps = 30;
    static constexpr int kFadeFrames = kFps; // one second

    void SetUp() override {
        velmora::test::TempDir dir("velmora-colour");
        const std::string photo = test::writePhoto(dir / "chart.png", chart(kWidth, kHeight));
        const Project project =
            test::makeProject(kWidth, kHeight, {test::makeSlide(photo, 4.0)}, 1.0, 0, kFps);
        const auto video = dir / "chart.mp4";
        SlideshowRenderer(project).render(video, nullptr);
        velmora::test::decodeFrames(video, [&](const velmora::test::DecodedFrame& frame) {
            std::vector<PatchMeans> means;
            for (int i = 0; i < kPatchCount; ++i) {
                const Box box = interior(i, frame.rgb.width, frame.rgb.height);
                means.push_back({mean(frame.rgb, box), meanLuma(frame, box)});
            }
            m_means.push_back(std::move(means));
            return true;
        });
        ASSERT_EQ(m_means.size(), 4u * kFps);
    }

    std::vector<std::vector<PatchMeans>> m_means; // [frame][patch]
};

TEST_F(ExportedChart, EveryPatchAtRestShowsThePhotosOwnValue) {
    for (int i = 0; i < kPatchCount; ++i) {
        const Patch& p = kPatches[i];
        SCOPED_TRACE(p.name);
        const std::array<double, 3> source{double(p.r), double(p.g), double(p.b)};
        for (int frame : {kFadeFrames, 2 * kFps, 4 * kFps - 1})
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(m_means[frame][i].rgb[c], source[c], 3.0)
                    << "frame " << frame << " channel " << c;
    }
}

// Brightness is the coded Y': the RGB a player shows moves a saturated or
// near-black patch's weak channels by a level or two either way as it rounds.
TEST_F(ExportedChart, FadeFromBlackNeverDarkensAPatch) {
    for (int i = 0; i < kPatchCount; ++i) {
        SCOPED_TRACE(kPatches[i].name);
        EXPECT_NEAR(m_means[0][i].luma, 16.0, 0.5) << "the first frame is black";
        for (int frame = 1; frame <= kFadeFrames; ++frame)
            EXPECT_GE(m_means[frame][i].luma, m_means[frame - 1][i].luma) << "frame " << frame;
    }
}

// The export's frame reduced to 960 px by 2 x 2 means.
Image8 halved(const Image8& image) {
    Image8 out(image.width / 2, image.height / 2);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                const int sum = image.row(2 * y)[8 * x + c] + image.row(2 * y)[8 * x + 4 + c] +
                                image.row(2 * y + 1)[8 * x + c] + image.row(2 * y + 1)[8 * x + 4 + c];
                out.row(y)[4 * x + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

// Two charts, the second with its patches moved along, joined by a dissolve,
// with a fade from black: exported at 1080p and previewed at 960.
TEST(PreviewAgainstExport, SameFramesWithinTwoLevels) {
    constexpr int kFps = 30;
    velmora::test::TempDir dir("velmora-colour-preview");
    const std::string a = test::writePhoto(dir / "a.png", chart(1920, 1080));
    const std::string b = test::writePhoto(dir / "b.png", chart(1920, 1080, 7));
    const TransitionSpec dissolve{TransitionKind::dissolve, 0.5, 0};
    const Project project = test::makeProject(
        1920, 1080,
        {test::makeSlide(a, 1.0, LayoutMode::fill, MotionKind::none(), dissolve), test::makeSlide(b, 1.0)},
        0.5, 0, kFps);
    const auto video = dir / "show.mp4";
    SlideshowRenderer(project).render(video, nullptr);
    const auto preview = SlideshowPreview::makePlayerItem(project, 960);

    struct Case {
        const char* name;
        int frame;
    };
    const Case cases[] = {{"fadeIn", 6}, {"atRest", 24}, {"dissolve", 38}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double t = double(c.frame) / kFps;
        const Image8 shown = SlideshowPreview::posterFrame(*preview, t);
        const Image8 exported = halved(velmora::test::decodeFrame(video, t));
        ASSERT_EQ(shown.width, 960);
        ASSERT_EQ(shown.height, 540);
        ASSERT_EQ(exported.width, 960);
        ASSERT_EQ(exported.height, 540);
        int largest = 0;
        for (int i = 0; i < kPatchCount; ++i) {
            const Box box = interior(i, 960, 540);
            for (int y = box.y0; y < box.y1; ++y)
                for (int x = 4 * box.x0; x < 4 * box.x1; ++x)
                    largest = std::max(largest, std::abs(int(shown.row(y)[x]) - int(exported.row(y)[x])));
        }
        EXPECT_LE(largest, 2) << test::writeEvidence(std::string("preview-export-") + c.name, exported,
                                                     shown);
    }
}

} // namespace
} // namespace slideengine
