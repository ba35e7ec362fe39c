// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/VideoWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/SlideEngineError.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

// Exports short synthetic clips through VideoWriter into a temporary directory and inspects the
// resulting MP4 with the probing helpers. Settings, a duration and a callback that draws the
// picture for a time t form a frame source; write() then takes the destination, a cancel poll and
// a progress callback. Parameterised suites cover valid streams, rejected settings and
// cancellation. Single tests cover bit rate, renderer errors, overwriting, progress reports and
// the encoder settings of each codec.
RenderSettings smallSettings(VideoCodec codec, std::int64_t fps, std::int64_t w = 64, std::int64_t h = 48) {
    RenderSettings s;
    s.width = w;
    s.height = h;
    s.fps = fps;
    s.codec = codec;
    return s;
}

// A moving diagonal gradient: every frame differs, so the encoder cannot cheat.
ImageF gradient(int w, int h, double t) {
    ImageF img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float* p = img.row(y) + x * 4;
            // Red carries a sideways drift over time and wraps into 0..1: at x = 32 of 64 and t =
            // 2 the sum 0.5 + 0.6 = 1.1 becomes 0.1. Green below depends on y alone.
            p[0] = static_cast<float>(std::fmod(x / double(w) + t * 0.3, 1.0));
            p[1] = static_cast<float>(y / double(h));
            p[2] = static_cast<float>(0.5 + 0.5 * std::sin(t + x * 0.1));
            p[3] = 1.0f;
        }
    return img;
}

VideoWriter::FrameSource source(const RenderSettings& s, double duration) {
    // The lambda holds its own int copies of the size, so it does not refer to s after this
    // function returns.
    return {s, duration, velmora::test::keepFrame([w = int(s.width), h = int(s.height)](double t) { return gradient(w, h, t); })};
}

// Other exception types pass through uncaught. When nothing is thrown, the recorded failure
// already fails the test and renderFailed is just a value to return.
SlideEngineError::Kind errorKind(const std::function<void()>& f) {
    try {
        f();
    } catch (const SlideEngineError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no SlideEngineError thrown";
    return SlideEngineError::Kind::renderFailed;
}

const auto never = [] { return false; };
const auto ignore = [](const RenderProgress&) {};

struct FrameCase {
    VideoCodec codec;
    double duration;
    std::int64_t fps;
    // The expected count, written out by hand so that the test does not repeat the writer's own
    // arithmetic.
    std::int64_t frames;
};

class VideoWriterFrames : public ::testing::TestWithParam<FrameCase> {};

// Frame count, times and stream properties, read back with ffprobe.
TEST_P(VideoWriterFrames, WritesEveryFrameAtItsTimeWithTheStreamProperties) {
    const FrameCase c = GetParam();
    TempDir dir;
    const auto out = dir / "out.mp4";
    const RenderSettings s = smallSettings(c.codec, c.fps);
    VideoWriter(source(s, c.duration)).write(out, never, ignore);

    const auto j = velmora::test::probe(out, {"-count_frames"});
    // An assertion, because the next line indexes the array. One stream also means that no audio
    // track is present.
    ASSERT_EQ(j.at("streams").size(), 1u);
    const auto& v = j.at("streams")[0];
    const bool hevc = c.codec == VideoCodec::hevc;
    EXPECT_EQ(v.at("codec_name"), hevc ? "hevc" : "h264");
    EXPECT_EQ(v.at("profile"), hevc ? "Main" : "High");
    // With these sample entry tags the decoder parameter sets sit in the movie header's sample
    // description.
    EXPECT_EQ(v.at("codec_tag_string"), hevc ? "hvc1" : "avc1");
    EXPECT_EQ(v.at("pix_fmt"), "yuv420p");
    EXPECT_EQ(v.at("color_range"), "tv");
    EXPECT_EQ(v.at("color_space"), "bt709");
    EXPECT_EQ(v.at("color_transfer"), "bt709");
    EXPECT_EQ(v.at("color_primaries"), "bt709");
    EXPECT_EQ(v.at("width"), 64);
    EXPECT_EQ(v.at("height"), 48);
    EXPECT_EQ(v.at("r_frame_rate"), std::to_string(c.fps) + "/1");
    // ffprobe fills this field because -count_frames was passed, and gives it as a string, hence
    // stoll.
    EXPECT_EQ(std::stoll(v.at("nb_read_frames").get<std::string>()), c.frames);
    // What the export asks of the stream, read from the stream itself: CABAC
    // (HEVC has no other entropy coding) and, given enough frames, B-frames.
    if (!hevc) EXPECT_TRUE(velmora::test::h264UsesCabac(out));
    // Of the cases below, the one-frame clip alone falls under this limit; a single frame leaves
    // nothing to predict from.
    if (c.frames >= 30) {
        const auto types = velmora::test::frameTypes(out);
        EXPECT_GT(std::count(types.begin(), types.end(), "B"), 0);
    }

    // Movie header in front of the media data.
    const auto boxes = velmora::test::topLevelBoxes(out);
    const auto moov = std::find(boxes.begin(), boxes.end(), "moov");
    const auto mdat = std::find(boxes.begin(), boxes.end(), "mdat");
    // Both boxes must be found before positions are compared: a missing mdat would stand at the
    // end of the list and make the order check pass.
    ASSERT_NE(moov, boxes.end());
    ASSERT_NE(mdat, boxes.end());
    EXPECT_LT(moov - boxes.begin(), mdat - boxes.begin());

    // Presentation times are exactly i / fps; key frames at most 2 x fps apart.
    auto packets = velmora::test::probePackets(out, "v:0");
    ASSERT_EQ(static_cast<std::int64_t>(packets.size()), c.frames);
    std::vector<double> pts;
    std::vector<std::int64_t> keys;
    for (const auto& p : packets) pts.push_back(p.pts);
    // Packets come in decode order, which differs from presentation order once B-frames are used,
    // so times are sorted before index i can stand for frame i.
    std::sort(pts.begin(), pts.end());
    for (std::int64_t i = 0; i < c.frames; ++i) EXPECT_NEAR(pts[i], double(i) / c.fps, 1e-4) << "frame " << i;
    // Sorted the same way, the packet index becomes the frame number, which the key frame
    // distances rely on.
    std::sort(packets.begin(), packets.end(), [](auto& a, auto& b) { return a.pts < b.pts; });
    for (std::int64_t i = 0; i < c.frames; ++i)
        if (packets[i].key) keys.push_back(i);
    ASSERT_FALSE(keys.empty());
    EXPECT_EQ(keys.front(), 0);
    // The frame count acts as a closing key frame, so the stretch after the last real one is
    // measured too. With 113 frames at 25 fps and keys at 0, 50 and 100 the gaps are 50, 50 and 13
    // against a limit of 50. Without it, a file with a single key at 0 would skip the loop and
    // pass.
    keys.push_back(c.frames);
    for (size_t k = 1; k < keys.size(); ++k) EXPECT_LE(keys[k] - keys[k - 1], 2 * c.fps) << "gap after " << keys[k - 1];
}

// Duration times rate, with a started frame counted whole: 0.01 x 30 = 0.3 expects 1 frame, 4.5 x
// 25 = 112.5 expects 113, and 10 x 30 expects exactly 300.
INSTANTIATE_TEST_SUITE_P(Cases, VideoWriterFrames,
                         ::testing::Values(FrameCase{VideoCodec::h264, 0.01, 30, 1},
                                           FrameCase{VideoCodec::h264, 4.5, 25, 113},
                                           FrameCase{VideoCodec::h264, 10.0, 30, 300},
                                           FrameCase{VideoCodec::hevc, 4.5, 25, 113}));

TEST(VideoWriter, AverageBitRateFollowsTheResolvedBitrate) {
    TempDir dir;
    const auto out = dir / "rate.mp4";
    RenderSettings s = smallSettings(VideoCodec::h264, 30, 320, 240);
    s.bitrate = 600000;
    VideoWriter(source(s, 10.0)).write(out, never, ignore);
    const auto j = velmora::test::probe(out);
    const double rate = std::stod(j.at("streams")[0].at("bit_rate").get<std::string>());
    // Average rate control is not exact, so 510000 to 690000 bits per second pass.
    EXPECT_NEAR(rate, 600000.0, 0.15 * 600000.0);
}

struct InvalidCase {
    const char* name;
    std::int64_t width;
    std::int64_t height;
    std::int64_t fps;
    // Fragment looked for in the error payload; the rest of the message may change freely.
    const char* textPart;
};

class VideoWriterInvalid : public ::testing::TestWithParam<InvalidCase> {};

// Settings an encoder would crash on fail before any file is touched: an
// existing file at the destination stays as it was.
TEST_P(VideoWriterInvalid, FailsWithWriterFailedBeforeTouchingAnyFile) {
    const InvalidCase c = GetParam();
    TempDir dir;
    const auto out = dir / "keep.mp4";
    velmora::test::writeFile(out, "old bytes");
    RenderSettings s = smallSettings(VideoCodec::h264, c.fps, c.width, c.height);
    s.bitrate = 100000;
    // Drawing is itself a failure here: the settings must be rejected before the first frame is
    // requested. The empty image merely satisfies the return type.
    VideoWriter writer({s, 1.0, velmora::test::keepFrame([](double) -> ImageF {
                            ADD_FAILURE() << "drew a frame";
                            return {};
                        })});
    try {
        writer.write(out, never, ignore);
        // FAIL returns from the test, so the check of the old bytes runs only after an error was
        // caught.
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::writerFailed);
        EXPECT_NE(e.payload().find(c.textPart), std::string::npos) << e.payload();
    }
    EXPECT_EQ(velmora::test::readFile(out), "old bytes");
}

// Odd sizes are refused along with zero ones because 4:2:0 chroma has half the width and height:
// 65 columns would need 32.5 chroma samples. The generator's names become part of the test names,
// so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, VideoWriterInvalid,
                         ::testing::Values(InvalidCase{"fpsZero", 64, 48, 0, "tốc độ khung hình"},
                                           InvalidCase{"fpsNegative", 64, 48, -30, "tốc độ khung hình"},
                                           InvalidCase{"widthZero", 0, 48, 30, "kích thước"},
                                           InvalidCase{"heightZero", 64, 0, 30, "kích thước"},
                                           InvalidCase{"widthOdd", 65, 48, 30, "kích thước"},
                                           InvalidCase{"heightOdd", 64, 47, 30, "kích thước"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct CancelCase {
    const char* name;
    int cancelAfterCalls; // isCancelled() turns true from this call on
    bool existingFile;
};

class VideoWriterCancel : public ::testing::TestWithParam<CancelCase> {};

// Cancelled before the first frame or midway: cancelled, and no file at all.
TEST_P(VideoWriterCancel, EndsWithCancelledAndLeavesNoFile) {
    const CancelCase c = GetParam();
    TempDir dir;
    const auto out = dir / "c.mp4";
    if (c.existingFile) velmora::test::writeFile(out, "old");
    const RenderSettings s = smallSettings(VideoCodec::h264, 30);
    // Atomic, so the counts hold whichever thread the writer polls or draws on.
    std::atomic<int> calls{0};
    std::atomic<int> drawn{0};
    VideoWriter writer({s, 2.0, velmora::test::keepFrame([&](double t) {
                            ++drawn;
                            return gradient(64, 48, t);
                        })});
    // The counter is raised before the comparison: with 0 the very first poll cancels, with 20 the
    // first twenty polls answer false and the 21st answers true.
    EXPECT_EQ(errorKind([&] { writer.write(out, [&] { return ++calls > c.cancelAfterCalls; }, ignore); }),
              SlideEngineError::Kind::cancelled);
    // This holds for the case with an existing file as well: its old content is not kept or
    // restored after a cancel.
    EXPECT_FALSE(std::filesystem::exists(out));
    if (c.cancelAfterCalls == 0) {
        EXPECT_EQ(drawn.load(), 0);
    }
    // For the midway cases the bound is 23 of the clip's 60 frames, which shows that the export
    // really stopped early.
    EXPECT_LE(drawn.load(), c.cancelAfterCalls + 3); // at most the queue's slots drawn ahead
}

INSTANTIATE_TEST_SUITE_P(Cases, VideoWriterCancel,
                         ::testing::Values(CancelCase{"beforeFirstFrame", 0, false},
                                           CancelCase{"midway", 20, false},
                                           CancelCase{"midwayOverExistingFile", 20, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(VideoWriter, AnErrorOfTheRendererEndsTheExportUnchangedAndRemovesTheFile) {
    TempDir dir;
    const auto out = dir / "e.mp4";
    const RenderSettings s = smallSettings(VideoCodec::h264, 30);
    // At 30 fps the frame at 7/30 = 0.233 s is past the limit, so the error arrives after several
    // good frames, when output may already have begun.
    VideoWriter writer({s, 1.0, velmora::test::keepFrame([](double t) {
                            if (t > 0.2) throw SlideEngineError::cannotLoadImage("file:///x/a.jpg");
                            return gradient(64, 48, t);
                        })});
    try {
        writer.write(out, never, ignore);
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        // The renderer's own kind and payload must come out, not a writerFailed wrapped around
        // them.
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::cannotLoadImage);
        EXPECT_EQ(e.payload(), "file:///x/a.jpg");
    }
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(VideoWriter, ReplacesAnExistingFileAndNeverAppends) {
    TempDir dir;
    const auto out = dir / "r.mp4";
    // One MiB of filler is far more than five tiny frames need, so left-over old bytes would show
    // in the file size, and new data placed behind them would show in the first box.
    velmora::test::writeFile(out, std::string(1 << 20, 'x'));
    VideoWriter(source(smallSettings(VideoCodec::h264, 10), 0.5)).write(out, never, ignore);
    const auto boxes = velmora::test::topLevelBoxes(out);
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "ftyp");
    EXPECT_LT(std::filesystem::file_size(out), 1u << 20);
}

TEST(VideoWriter, ReportsTheFirstAndLastFrameAndThrottlesTheRest) {
    TempDir dir;
    const auto out = dir / "p.mp4";
    const RenderSettings s = smallSettings(VideoCodec::h264, 30);
    // 30 frames drawn 25 ms apart: about 0.75 s, so a few reports in between.
    VideoWriter writer({s, 1.0, velmora::test::keepFrame([](double t) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(25));
                            return gradient(64, 48, t);
                        })});
    std::vector<RenderProgress> reports;
    std::vector<std::chrono::steady_clock::time_point> times;
    // The vectors have no lock: the test counts on reports arriving one at a time and none after
    // write() has returned.
    writer.write(out, never, [&](const RenderProgress& p) {
        reports.push_back(p);
        times.push_back(std::chrono::steady_clock::now());
    });
    // First, last and at least one between them; with fewer, the throttle check below would have
    // nothing to look at.
    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(reports.front().frame, 1);
    EXPECT_EQ(reports.back().frame, 30);
    for (size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].phase, RenderProgress::Phase::video);
        EXPECT_EQ(reports[i].totalFrames, 30);
        if (i == 0) continue;
        EXPECT_GT(reports[i].frame, reports[i - 1].frame);
        EXPECT_GE(reports[i].elapsed, reports[i - 1].elapsed);
        // The last report is exempt from the minimum gap, since frame 30 must be reported however
        // soon it follows the one before.
        if (i + 1 < reports.size()) {
            EXPECT_GT(times[i] - times[i - 1], std::chrono::milliseconds(250));
        }
    }
}

TEST(VideoWriter, SettingsTablePerCodec) {
    RenderSettings s = smallSettings(VideoCodec::h264, 30, 1920, 1080);
    auto h264 = VideoWriter::videoSettings(s);
    EXPECT_EQ(h264.profile, "high");
    EXPECT_EQ(h264.entropyMode, std::optional<std::string>("cabac"));
    // The bitrate was left at its default, so this value is derived from size and rate: 1920 x
    // 1080 x 30 = 62208000, and 0.33 times that is 20528640. The HEVC figure below is 0.2 times
    // the same product.
    EXPECT_EQ(h264.averageBitRate, 20528640);
    // Two seconds of frames, 2 x 30, the same limit the frame test applies to the gaps in a
    // written file.
    EXPECT_EQ(h264.maxKeyFrameInterval, 60);
    EXPECT_EQ(h264.expectedFrameRate, 30);
    s.codec = VideoCodec::hevc;
    auto hevc = VideoWriter::videoSettings(s);
    EXPECT_EQ(hevc.profile, "main");
    EXPECT_EQ(hevc.codecTag, "hvc1");
    EXPECT_FALSE(hevc.entropyMode.has_value());
    EXPECT_EQ(hevc.averageBitRate, 12441600);
}

} // namespace
} // namespace slideengine
