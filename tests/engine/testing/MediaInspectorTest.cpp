// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/MediaInspector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/SlideEngineError.h"
#include "engine/audio/AudioMuxer.h"
#include "engine/render/VideoWriter.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/util/FileUrl.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

// Checks the media report, its text summary and the frame extraction on small files that each test
// makes in its own temporary directory. The export cases write a video, optionally mux a WAV into
// it, and compare the report with the values that went in. The extraction tests use a video whose
// grey level encodes the frame number, so a PNG can be traced back to its frame. Summaries are
// split into lines here, without their newlines, and checked by position.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// One second of stereo: the samples are interleaved, so 48000 * 2 floats make 48000 frames.
// Returns a file URL, the form MusicTrack::url is given; callers that need the path build it from
// the directory again.
std::string wav(const TempDir& dir, const std::string& name) {
    std::vector<float> s(48000 * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * static_cast<float>(std::sin(i * 0.01));
    velmora::test::writeWav(dir / name, 48000, 2, s);
    return fileUrlFromPath(dir / name);
}

// One export to inspect: how to make it, and the codec and sound lines its summary must then hold.
struct InspectCase {
    const char* name;
    bool hevc;
    bool music;
    const char* videoLine;
    const char* audioLine;
};

class MediaInspectorExports : public ::testing::TestWithParam<InspectCase> {};

TEST_P(MediaInspectorExports, ReportsTheFilesOwnValues) {
    const InspectCase c = GetParam();
    TempDir dir;
    const auto video = dir / "v.mp4";
    velmora::test::writeTestVideo(video, 2.0, 30, 64, 48, c.hevc);
    // Without music the written video itself is inspected; with music it is only the input of the
    // muxer.
    auto file = video;
    if (c.music) {
        MusicTrack m;
        m.url = wav(dir, "m.wav");
        file = dir / "muxed.mp4";
        AudioMuxer::mux(video, m, file);
    }
    const MediaReport r = MediaInspector::inspect(file);
    // The tolerance is just under one frame at 30 fps (0.033 s).
    EXPECT_NEAR(r.duration, 2.0, 0.03);
    EXPECT_EQ(r.width, 64);
    EXPECT_EQ(r.height, 48);
    EXPECT_DOUBLE_EQ(r.frameRate, 30.0);
    EXPECT_EQ(r.fileSizeBytes, static_cast<std::int64_t>(std::filesystem::file_size(file)));
    // The bitrate covers the whole file, so sound and container overhead count as well as the
    // picture.
    EXPECT_NEAR(r.estimatedBitrate, r.fileSizeBytes * 8.0 / r.duration, 1e-6);
    const auto summary = lines(r.summary());
    ASSERT_EQ(summary.size(), 5u);
    EXPECT_EQ(summary[1], "Độ phân giải: 64x48 @ 30.00 fps");
    EXPECT_EQ(summary[2], c.videoLine);
    EXPECT_EQ(summary[3], c.audioLine);
}

// The code "aac " keeps its trailing space, as a four-character code is always four long. The
// names become part of the test names, where GoogleTest accepts no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, MediaInspectorExports,
                         ::testing::Values(InspectCase{"h264WithMusic", false, true, "Video codec: avc1", "Audio      : aac "},
                                           InspectCase{"hevcWithMusic", true, true, "Video codec: hvc1", "Audio      : aac "},
                                           InspectCase{"silent", false, false, "Video codec: avc1", "Audio      : không có"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MediaInspector, SummaryFormatsEveryLine) {
    MediaReport r;
    r.duration = 0;
    r.width = 1920;
    r.height = 1080;
    r.frameRate = 29.97;
    r.videoCodec = "avc1";
    // Sound with no codec name prints a plain "có" (yes) instead of a code.
    r.hasAudio = true;
    // 1.5 * 1024 * 1024 bytes: the size line counts in binary megabytes, while the bitrate below
    // is divided by 1000000.
    r.fileSizeBytes = 1572864;
    r.estimatedBitrate = 0;
    EXPECT_EQ(r.summary(), "Thời lượng : 0.00 s\nĐộ phân giải: 1920x1080 @ 29.97 fps\nVideo codec: avc1\n"
                           "Audio      : có\nDung lượng : 1.5 MB (~0.0 Mbps)");
    r.duration = 12.345;
    // Deliberately unrelated to size and duration, which would give about 1.0 Mbps: the summary
    // prints the stored field and does not recompute it.
    r.estimatedBitrate = 20528640;
    r.audioCodec = "aac ";
    EXPECT_EQ(lines(r.summary())[0], "Thời lượng : 12.35 s");
    EXPECT_EQ(lines(r.summary())[3], "Audio      : aac ");
    EXPECT_EQ(lines(r.summary())[4], "Dung lượng : 1.5 MB (~20.5 Mbps)");
}

TEST(MediaInspector, SoundWithoutVideoIsWriterFailed) {
    TempDir dir;
    wav(dir, "m.wav");
    try {
        MediaInspector::inspect(dir / "m.wav");
        // Reached only when inspect() returns normally; the payload checked below says that the
        // file has no video track.
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::writerFailed);
        EXPECT_EQ(e.payload(), "file không có video track");
    }
}

// The highest byte is the first character: 0x61 0x76 0x63 0x31 reads "avc1". A space is kept, but
// a byte outside ASCII, first or last, turns the whole code into its unsigned decimal value.
TEST(MediaInspector, FourCharacterCodes) {
    EXPECT_EQ(MediaInspector::fourCC(0x61766331), "avc1");
    EXPECT_EQ(MediaInspector::fourCC(0x61616320), "aac ");
    EXPECT_EQ(MediaInspector::fourCC(0x68766331), "hvc1");
    EXPECT_EQ(MediaInspector::fourCC(0x80616263), "2153865827");
    EXPECT_EQ(MediaInspector::fourCC(0x616263FF), "1633838079");
}

// Frame i is a flat grey whose encoded level says i, so each PNG shows which frame it is.
void writeNumberedVideo(const std::filesystem::path& file) {
    RenderSettings s;
    s.width = 64;
    s.height = 48;
    s.fps = 30;
    // 3 seconds at 30 fps give frames 0 to 89, with encoded levels from 5 to 94 percent.
    VideoWriter({s, 3.0, velmora::test::keepFrame([](double t) {
                     // Rounding recovers the index even when t * 30 falls slightly beside a whole
                     // number.
                     const int i = static_cast<int>(std::lround(t * 30));
                     const float lin = srgbToLinear((i + 5) / 100.0f); // the encoded level says i
                     ImageF img(64, 48);
                     for (size_t k = 0; k < img.pixels.size(); k += 4) {
                         img.pixels[k] = img.pixels[k + 1] = img.pixels[k + 2] = lin;
                         img.pixels[k + 3] = 1;
                     }
                     return img;
                 })})
        .write(file, [] { return false; }, [](const RenderProgress&) {});
}

// Inverts the level written by writeNumberedVideo(): frame 67 is 72 percent grey, a mean near
// 183.6, and 72 - 5 = 67. Neighbouring frames lie 2.55 levels apart, so rounding absorbs a coding
// error of about one level.
int frameIndexOf(const std::filesystem::path& png) {
    const auto m = velmora::test::pngMean(png);
    EXPECT_EQ(m.width, 64);
    EXPECT_EQ(m.height, 48);
    return static_cast<int>(std::lround(m.mean / 255.0 * 100.0)) - 5;
}

TEST(MediaInspector, ExtractsTheExactFramesInTheOrderAsked) {
    TempDir dir;
    writeNumberedVideo(dir / "n.mp4");
    const auto folder = dir / "a" / "b";
    // The times are out of order on purpose: results must follow the request, not the timeline.
    // Neither folder level exists yet.
    const auto files = MediaInspector::extractFrames(dir / "n.mp4", {2.25, 0, 1.0, 2.999}, folder);
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0], folder / "frame_002.25s.png");
    EXPECT_EQ(files[1], folder / "frame_000.00s.png");
    EXPECT_EQ(files[2], folder / "frame_001.00s.png");
    // The name rounds the requested time to two decimals, so 2.999 becomes 003.00 although the
    // picture is the last frame, 89.
    EXPECT_EQ(files[3], folder / "frame_003.00s.png");
    EXPECT_EQ(frameIndexOf(files[0]), 67); // 2.25 s lies inside frame 67 (2.2333-2.2667 s)
    EXPECT_EQ(frameIndexOf(files[1]), 0);
    EXPECT_EQ(frameIndexOf(files[2]), 30);
    EXPECT_EQ(frameIndexOf(files[3]), 89);
}

// With no times there is nothing to decode, yet the nested folder must still be there for the
// caller.
TEST(MediaInspector, AnEmptyListCreatesTheFolderOnly) {
    TempDir dir;
    writeNumberedVideo(dir / "n.mp4");
    EXPECT_TRUE(MediaInspector::extractFrames(dir / "n.mp4", {}, dir / "x" / "y").empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x" / "y"));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "x" / "y"));
}

// A PNG that cannot be written is a failure naming it; earlier files stay.
TEST(MediaInspector, AnUnwritablePngFails) {
    TempDir dir;
    writeNumberedVideo(dir / "n.mp4");
    const auto folder = dir / "out";
    std::filesystem::create_directories(folder / "frame_001.00s.png"); // a folder where the file should go
    try {
        // The blocked time is in the middle, so the checks below can tell the file written before
        // the failure from the one that must not follow it.
        MediaInspector::extractFrames(dir / "n.mp4", {0.5, 1.0, 1.5}, folder);
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::writerFailed);
        EXPECT_NE(e.payload().find("frame_001.00s.png"), std::string::npos) << e.payload();
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "frame_000.50s.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "frame_001.50s.png"));
}

} // namespace
} // namespace slideengine
