// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/VideoQuality.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/media/MediaError.h"
#include "engine/render/VideoWriter.h"
#include "engine/testing/YCbCrEncoder.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

// Encodes a small synthetic clip with YCbCrEncoder and scores the file with VideoQuality against
// frames kept in memory. The same 30 frames serve as encoder input and as reference, handed over
// through a callback that returns plane pointers. One test checks that the score separates
// matching frames from others; the parameterised one checks that unusable files or wrong frame
// counts end in a MediaError. Width and height must stay even, as the chroma planes have half of
// each.
constexpr int W = 64, H = 48, kFrames = 30;

// One 4:2:0 frame in its own buffers.
struct Frame {
    std::vector<std::uint8_t> y = std::vector<std::uint8_t>(W * H);
    std::vector<std::uint8_t> cb = std::vector<std::uint8_t>(W * H / 4);
    std::vector<std::uint8_t> cr = std::vector<std::uint8_t>(W * H / 4);
    // The pointers refer to this frame's vectors, so the Frame must outlive their use and the
    // vectors must not be resized meanwhile.
    YCbCrPlanes planes() { return {y.data(), W, cb.data(), W / 2, cr.data(), W / 2}; }
};

// Bars 4 pixels wide, alternating between luma 16 and 216, move 2 pixels per frame, so the luma
// pattern repeats every 4 frames. The blue chroma plane changes too, while the red one stays
// neutral at 128.
std::vector<Frame> movingBars() {
    std::vector<Frame> frames(kFrames);
    for (int i = 0; i < kFrames; ++i) {
        for (int r = 0; r < H; ++r)
            for (int x = 0; x < W; ++x)
                frames[i].y[r * W + x] = static_cast<std::uint8_t>(16 + ((x + 2 * i) / 4 % 2) * 200);
        for (std::size_t k = 0; k < frames[i].cb.size(); ++k) {
            frames[i].cb[k] = static_cast<std::uint8_t>(128 + 40 * std::sin(double(k + i) * 0.3));
            frames[i].cr[k] = 128;
        }
    }
    return frames;
}

// Goes through VideoWriter::videoSettings, so the clip is encoded with the settings that function
// derives from a RenderSettings.
VideoSettings settings() {
    RenderSettings r;
    r.width = W;
    r.height = H;
    r.fps = 30;
    r.bitrate = 2'000'000;
    return VideoWriter::videoSettings(r);
}

void encode(const std::filesystem::path& file, std::vector<Frame>& frames) {
    YCbCrEncoder encoder(file, settings());
    for (int i = 0; i < kFrames; ++i) {
        // The encoder has fewer buffers than a clip may have frames, so slots are reused in turn;
        // each must be filled completely before it is submitted.
        const YCbCrPlanes slot = encoder.slot(i % YCbCrEncoder::slotCount);
        // Copies row by row because a slot's stride may be wider than the picture; one block copy
        // would then shear the image.
        for (int r = 0; r < H; ++r)
            std::copy_n(&frames[i].y[r * W], W, slot.y + r * slot.yStride);
        for (int r = 0; r < H / 2; ++r) {
            std::copy_n(&frames[i].cb[r * W / 2], W / 2, slot.cb + r * slot.cbStride);
            std::copy_n(&frames[i].cr[r * W / 2], W / 2, slot.cr + r * slot.crStride);
        }
        encoder.encode(i % YCbCrEncoder::slotCount, i);
    }
    // Has to follow the last frame and precede any reading of the file.
    encoder.finish();
}

// The score follows the pictures: a good encode of its own frames is high, the
// same file against other frames is low.
TEST(VideoQuality, ThePsnrOfAFileAgainstItsOwnFramesAndOthers) {
    TempDir dir;
    std::vector<Frame> frames = movingBars();
    encode(dir / "bars.mp4", frames);
    const double own = VideoQuality::ycbcrPsnr(dir / "bars.mp4", kFrames,
                                               [&](std::int64_t i) { return frames[i].planes(); });
    EXPECT_GT(own, 35.0);
    // Identical pictures would give an infinite score, which passes the lower bound above; a
    // finite value shows that a real difference was measured.
    EXPECT_TRUE(std::isfinite(own));
    std::vector<Frame> others = movingBars();
    // Frame i now meets frame 29 - i. Their distance is always odd, so the bars are 2 or 6 pixels
    // out of step in a period of 8, and half the luma pixels are wrong by 200.
    std::reverse(others.begin(), others.end());
    const double other = VideoQuality::ycbcrPsnr(dir / "bars.mp4", kFrames,
                                                 [&](std::int64_t i) { return others[i].planes(); });
    EXPECT_LT(other, own - 10.0);
}

struct BrokenCase {
    const char* name;
    // Produces the file in dir and returns its path; the frames are passed in for cases that need
    // a real encode.
    std::function<std::filesystem::path(const std::filesystem::path& dir, std::vector<Frame>& frames)> make;
    std::int64_t expectedFrames;
    // Must occur in the error text, so a case cannot pass on a MediaError raised for a different
    // reason.
    const char* textPart;
};

class VideoQualityFails : public ::testing::TestWithParam<BrokenCase> {};

// Nothing decoded, or not what was expected, is an error, never a score:
// an empty decode once came out as 99 dB.
TEST_P(VideoQualityFails, LoudlyWhenTheDecodeIsNotTheVideo) {
    const BrokenCase& c = GetParam();
    TempDir dir;
    std::vector<Frame> frames = movingBars();
    const std::filesystem::path file = c.make(dir.path(), frames);
    try {
        // at() guards the reference lookup: a request beyond the 30 frames throws
        // std::out_of_range, which the handler below does not catch, and the test fails.
        const double score = VideoQuality::ycbcrPsnr(file, c.expectedFrames,
                                                     [&](std::int64_t i) { return frames.at(i).planes(); });
        FAIL() << "a score of " << score;
    } catch (const MediaError& e) {
        EXPECT_NE(std::string(e.what()).find(c.textPart), std::string::npos) << e.what();
    }
}

// A correct 30-frame file; in the cases that use it, the expected count is the only thing wrong.
std::filesystem::path encoded(const std::filesystem::path& dir, std::vector<Frame>& frames) {
    encode(dir / "bars.mp4", frames);
    return dir / "bars.mp4";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoQualityFails,
    ::testing::Values(BrokenCase{"fewerFramesThanExpected", encoded, kFrames + 1, "31 expected"},
                      BrokenCase{"moreFramesThanExpected", encoded, kFrames - 1, "more frames"},
                      BrokenCase{"noVideoStream",
                                 [](const std::filesystem::path& dir, std::vector<Frame>&) {
                                     // A readable media file that holds sound alone, unlike the
                                     // next case, whose content is not media at all.
                                     velmora::test::writeWav(dir / "a.wav", 8000, 1,
                                                             std::vector<float>(8000, 0.1f));
                                     return dir / "a.wav";
                                 },
                                 kFrames, "no video stream"},
                      BrokenCase{"notAMediaFile",
                                 [](const std::filesystem::path& dir, std::vector<Frame>&) {
                                     velmora::test::writeFile(dir / "x.mp4", "not a video");
                                     return dir / "x.mp4";
                                 },
                                 kFrames, "x.mp4"},
                      BrokenCase{"missingFile",
                                 [](const std::filesystem::path& dir, std::vector<Frame>&) {
                                     // Nothing is created, so the path names no file.
                                     return dir / "gone.mp4";
                                 },
                                 kFrames, "gone.mp4"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace slideengine
