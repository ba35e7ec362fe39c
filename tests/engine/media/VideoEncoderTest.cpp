// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/VideoEncoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/media/MediaError.h"
#include "engine/render/VideoWriter.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

// Encodes short synthetic clips with VideoEncoder and compares the written stream with the
// requested settings. Both test tables start from exportSettings() and apply one change per row.
// Accepted rows go through encodeMovingBars() and are read back with ffprobe and the avcC parser;
// refused rows only construct the encoder and look at the error and at the absence of a file.
constexpr int kFrames = 60;

// The settings come from VideoWriter's own mapping, so the rows without a change test what a
// normal export asks for.
VideoSettings exportSettings(VideoCodec codec) {
    RenderSettings r;
    r.width = 64;
    r.height = 48;
    r.fps = 30;
    r.codec = codec;
    return VideoWriter::videoSettings(r);
}

// Moving bars, so that the encoder has motion to predict and reorder.
void encodeMovingBars(const std::filesystem::path& file, const VideoSettings& settings) {
    VideoEncoder encoder(file, settings);
    // The luma bars are 4 pixels wide and move left by 2 pixels per frame, so their pattern
    // repeats every 4 frames.
    for (int i = 0; i < kFrames; ++i) {
        ff::FramePtr frame = encoder.makeFrame();
        for (int plane = 0; plane < 3; ++plane) {
            // Planes 1 and 2 are chroma, at half the size both ways: 32 x 24 for a 64 x 48
            // picture.
            const int w = plane ? settings.width / 2 : settings.width;
            const int h = plane ? settings.height / 2 : settings.height;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    frame->data[plane][y * frame->linesize[plane] + x] = static_cast<std::uint8_t>(
                        plane ? 128 + 40 * std::sin((x + i) * 0.3) : 16 + ((x + 2 * i) / 4 % 2) * 200 + y);
        }
        encoder.encode(frame.get(), i);
    }
    encoder.finish();
}

struct SettingsCase {
    const char* name;
    VideoCodec codec;
    // May be empty, which leaves the export settings as they are.
    std::function<void(VideoSettings&)> change;
    const char* profile;
    const char* tag;
    std::optional<bool> cabac; // H.264 only
    // Whether B-frames must occur at all; how many is left to the encoder.
    bool bFrames;
    const char* primaries;
    const char* transfer;
    const char* matrix;
};

class VideoEncoderSettings : public ::testing::TestWithParam<SettingsCase> {};

// What the settings ask for is what the written stream holds, read back from
// the stream itself: an encoder that ignored a setting fails its row.
TEST_P(VideoEncoderSettings, TheStreamHoldsWhatTheSettingsAskFor) {
    const SettingsCase& c = GetParam();
    TempDir dir;
    const auto file = dir / "out.mp4";
    VideoSettings settings = exportSettings(c.codec);
    if (c.change) c.change(settings);
    encodeMovingBars(file, settings);

    // Taken by value, because the JSON document it is part of is a temporary that ends with this
    // statement.
    const auto v = velmora::test::probe(file).at("streams").at(0);
    EXPECT_EQ(v.at("profile"), c.profile);
    EXPECT_EQ(v.at("codec_tag_string"), c.tag);
    EXPECT_EQ(v.at("color_primaries"), c.primaries);
    EXPECT_EQ(v.at("color_transfer"), c.transfer);
    EXPECT_EQ(v.at("color_space"), c.matrix);
    // "tv" is ffprobe's name for limited range. No row changes the range, so it is the same for
    // all of them.
    EXPECT_EQ(v.at("color_range"), "tv");
    // Rows for HEVC leave cabac unset, since h264UsesCabac throws for a file without an H.264
    // stream.
    if (c.cabac) EXPECT_EQ(velmora::test::h264UsesCabac(file), *c.cabac);
    const auto types = velmora::test::frameTypes(file);
    // Checked first, so that frames lost at the end of encoding are reported as such and not as a
    // wrong answer about B-frames.
    ASSERT_EQ(types.size(), static_cast<size_t>(kFrames));
    EXPECT_EQ(std::count(types.begin(), types.end(), "B") > 0, c.bFrames);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoEncoderSettings,
    ::testing::Values(
        SettingsCase{
            "h264Export", VideoCodec::h264, {}, "High", "avc1", true, true, "bt709", "bt709", "bt709"},
        SettingsCase{"h264Cavlc", VideoCodec::h264, [](VideoSettings& s) { s.entropyMode = "cavlc"; }, "High",
                     "avc1", false, true, "bt709", "bt709", "bt709"},
        SettingsCase{"h264NoReordering", VideoCodec::h264,
                     [](VideoSettings& s) { s.allowFrameReordering = false; }, "High", "avc1", true, false,
                     "bt709", "bt709", "bt709"},
        SettingsCase{"h264MainProfile", VideoCodec::h264, [](VideoSettings& s) { s.profile = "main"; },
                     "Main", "avc1", true, true, "bt709", "bt709", "bt709"},
        SettingsCase{"h264OtherColourTags", VideoCodec::h264,
                     [](VideoSettings& s) {
                         // These tags differ from the BT.709 defaults, so an ignored one shows up.
                         // The primaries also differ from the other two, so mixing them up with
                         // either fails as well.
                         s.colorPrimaries = "bt470bg";
                         s.transferFunction = "smpte170m";
                         s.yCbCrMatrix = "smpte170m";
                     },
                     "High", "avc1", true, true, "bt470bg", "smpte170m", "smpte170m"},
        SettingsCase{"hevcExport",
                     VideoCodec::hevc,
                     {},
                     "Main",
                     "hvc1",
                     std::nullopt,
                     true,
                     "bt709",
                     "bt709",
                     "bt709"},
        SettingsCase{"hevcNoReordering", VideoCodec::hevc,
                     [](VideoSettings& s) { s.allowFrameReordering = false; }, "Main", "hvc1", std::nullopt,
                     false, "bt709", "bt709", "bt709"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    VideoCodec codec;
    // Must be set in each row, as the test calls it without a check; calling an empty
    // std::function throws.
    std::function<void(VideoSettings&)> change;
    // Only a part of the message is compared, so the wording around it can change without breaking
    // the test.
    const char* textPart;
};

class VideoEncoderRefuses : public ::testing::TestWithParam<RefusedCase> {};

// Settings the encoder cannot honour fail before the file exists, rather than
// being written as something else.
TEST_P(VideoEncoderRefuses, SettingsItCannotHonour) {
    const RefusedCase& c = GetParam();
    TempDir dir;
    const auto file = dir / "out.mp4";
    VideoSettings settings = exportSettings(c.codec);
    c.change(settings);
    try {
        // Construction alone must throw; no frame is ever offered.
        VideoEncoder encoder(file, settings);
        // FAIL returns from the test at once, so the file check below runs only after a
        // MediaError.
        FAIL() << "no error";
    } catch (const MediaError& e) {
        EXPECT_NE(std::string(e.what()).find(c.textPart), std::string::npos) << e.what();
    }
    // The destructor of an object whose constructor threw does not run, so the constructor itself
    // must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VideoEncoderRefuses,
    ::testing::Values(RefusedCase{"unknownColourName", VideoCodec::h264,
                                  [](VideoSettings& s) { s.colorPrimaries = "bt710"; }, "colour"},
                      RefusedCase{"encoderOfAnotherCodec", VideoCodec::h264,
                                  [](VideoSettings& s) { s.encoder = "libx265"; }, "not an encoder of h264"},
                      RefusedCase{"tagNotFourCharacters", VideoCodec::hevc,
                                  [](VideoSettings& s) { s.codecTag = "hvc"; }, "tag"},
                      RefusedCase{"hevcWithoutCabac", VideoCodec::hevc,
                                  [](VideoSettings& s) { s.entropyMode = "cavlc"; }, "CABAC"},
                      RefusedCase{"unknownEntropyMode", VideoCodec::h264,
                                  [](VideoSettings& s) { s.entropyMode = "arith"; }, "coder"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace slideengine
