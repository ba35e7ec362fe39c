// SPDX-License-Identifier: GPL-3.0-or-later
// A whole export of the six generated photos with looped, faded music at
// 1920x1080 and 30 fps, checked with FFmpeg's own probing and decoding.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/SlideshowRenderer.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/VideoWriter.h"
#include "engine/render/core/ColorConvert.h"
#include "engine/testing/MediaInspector.h"
#include "export/ExportFixture.h"
#include "media/MediaProbe.h"
#include "render/RenderTestSupport.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::ExportProject;
using velmora::test::TempDir;

// Runs one export per codec and examines the result in layers: stream properties, box order, key
// frame spacing, audio format and loudness, then a single picture. Each case supplies the
// durations and a PSNR bound; the fixture turns them into a Project, SlideshowRenderer writes the
// file, and a separate FrameRenderer draws the same instant from the same Project for comparison.
// TMPDIR is redirected before the export so that the closing checks can look for work files in
// both folders.
struct EndToEndCase {
    const char* name;
    VideoCodec codec;
    double slideDuration;
    double transitionDuration;
    double musicSeconds; // shorter than the video, so it loops
    // dB, decoded frame against the renderer's frame, both as shown. About 43 dB
    // is reached; a wrong matrix or range falls well below.
    double psnrBound;
};

class ExportEndToEnd : public ::testing::TestWithParam<EndToEndCase> {};

// ffprobe writes these values as JSON strings, so they are parsed from text. A missing key or
// non-numeric text throws and fails the test.
double number(const nlohmann::json& j, const char* key) { return std::stod(j.at(key).get<std::string>()); }

TEST_P(ExportEndToEnd, ProducesTheSpecifiedFile) {
    const EndToEndCase c = GetParam();
    TempDir destination("velmora-test-dest");
    TempDir temp("velmora-test-tmp");
    // Must exist before the export starts. Being declared after temp, it is destroyed first, so
    // TMPDIR no longer points at that folder when temp goes.
    velmora::test::ScopedTempFolder scoped(temp.path());
    ExportProject spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.codec = c.codec;
    spec.photos = 6;
    spec.slideDuration = c.slideDuration;
    spec.transitionDuration = c.transitionDuration;
    spec.musicSeconds = c.musicSeconds;
    spec.fadeIn = 0.5;
    spec.fadeOut = 0.5;
    const Project project = velmora::test::makeExportProject(spec);
    const auto out = destination / "show.mp4";
    SlideshowRenderer(project).render(out, nullptr);

    const bool hevc = c.codec == VideoCodec::hevc;
    const double T = project.totalDuration();
    // The duration is rounded to the nearest frame, with at least one frame: 4.5 s gives 135.
    const std::int64_t frames = std::max<std::int64_t>(1, std::llround(T * 30));
    // With this option ffprobe reads the stream through and fills in nb_read_frames, so the count
    // below comes from actual frames and not from a header.
    const auto j = velmora::test::probe(out, {"-count_frames"});
    ASSERT_EQ(j.at("streams").size(), 2u);
    const auto& v = j.at("streams")[0];
    const auto& a = j.at("streams")[1];
    EXPECT_EQ(v.at("codec_name"), hevc ? "hevc" : "h264");
    EXPECT_EQ(v.at("profile"), hevc ? "Main" : "High");
    EXPECT_EQ(v.at("codec_tag_string"), hevc ? "hvc1" : "avc1");
    EXPECT_EQ(v.at("pix_fmt"), "yuv420p");
    EXPECT_EQ(v.at("color_primaries"), "bt709");
    EXPECT_EQ(v.at("color_transfer"), "bt709");
    EXPECT_EQ(v.at("color_space"), "bt709");
    EXPECT_EQ(v.at("width"), 1920);
    EXPECT_EQ(v.at("height"), 1080);
    EXPECT_EQ(v.at("r_frame_rate"), "30/1");
    EXPECT_EQ(std::stoll(v.at("nb_read_frames").get<std::string>()), frames);

    const auto boxes = velmora::test::topLevelBoxes(out);
    // With the index ahead of the media data, a player can start before it has the whole file. A
    // missing moov box yields end() and fails too.
    EXPECT_LT(std::find(boxes.begin(), boxes.end(), "moov"), std::find(boxes.begin(), boxes.end(), "mdat"));

    auto packets = velmora::test::probePackets(out, "v:0");
    // Packets are stored in decoding order, which differs from display order when B-frames are
    // used. After sorting, i is a display position.
    std::sort(packets.begin(), packets.end(), [](auto& x, auto& y) { return x.pts < y.pts; });
    std::int64_t lastKey = -1;
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(packets.size()); ++i) {
        if (!packets[i].key) continue;
        EXPECT_LE(i - lastKey, 60) << "key frame gap before frame " << i;
        lastKey = i;
    }
    EXPECT_EQ(packets.front().key, true);
    // The loop only measures gaps that end at a key frame, so the stretch after the last one is
    // checked here. Sixty frames are two seconds.
    EXPECT_LE(static_cast<std::int64_t>(packets.size()) - lastKey, 60);

    EXPECT_EQ(a.at("codec_name"), "aac");
    EXPECT_EQ(a.at("profile"), "LC");
    EXPECT_EQ(a.at("sample_rate"), "48000");
    EXPECT_EQ(a.at("channels"), 2);
    // The encoder's average varies with the content; 15 percent allows 217600 to 294400 bits per
    // second.
    EXPECT_NEAR(number(a, "bit_rate"), 256000, 0.15 * 256000);
    EXPECT_NEAR(number(a, "start_time"), 0.0, 1e-9);
    // AAC comes in packets of 1024 samples, so the track lengths may differ by up to one packet,
    // about 21 ms.
    EXPECT_NEAR(number(a, "duration"), number(v, "duration"), 1024.0 / 48000);

    // The music fades from and to silence at the very start and end.
    const auto audio = velmora::test::decodeAudio(out);
    // Samples are interleaved, so the count is divided by the channels before the rate gives
    // seconds.
    const double end = static_cast<double>(audio.samples.size()) / audio.channels / audio.sampleRate;
    const double middle = audio.rms(0.5 * end - 0.25, 0.5 * end + 0.25);
    // The middle is the reference for the two checks below; without this floor they would be
    // comparing against near silence.
    EXPECT_GT(middle, 0.01);
    EXPECT_LT(audio.rms(0, 0.005), 0.05 * middle);
    EXPECT_LT(audio.rms(end - 0.005, end), 0.05 * middle);

    const MediaReport report = MediaInspector::inspect(out);
    EXPECT_EQ(report.width, 1920);
    EXPECT_EQ(report.height, 1080);
    EXPECT_DOUBLE_EQ(report.frameRate, 30.0);
    EXPECT_EQ(report.videoCodec, hevc ? "hvc1" : "avc1");
    // The code is four characters long, so the trailing space belongs to it.
    EXPECT_EQ(report.audioCodec, std::optional<std::string>("aac "));

    // The frame in the middle of the video, decoded as a player shows it, against
    // the renderer's own as the preview shows it.
    const std::int64_t index = frames / 2;
    // The time is derived from a whole frame index so that the decoder and the renderer are asked
    // for the same frame.
    const double t = static_cast<double>(index) / 30.0;
    FrameRenderer renderer(project);
    Image8 expected;
    toOutputRgb8(renderer.image(t), expected, renderer.context());
    const Image8 decoded = velmora::test::decodeFrame(out, t);
    const double psnr = test::psnr(decoded, expected);
    // The streamed message is evaluated only on failure, so evidence images are written only then.
    EXPECT_GE(psnr, c.psnrBound) << "frame " << index << "; "
                                 << test::writeEvidence(std::string("export-") + c.name, decoded, expected);

    EXPECT_TRUE(velmora::test::filesStartingWith(temp.path(), "velmora-").empty());
    EXPECT_TRUE(velmora::test::filesStartingWith(destination.path(), ".velmora-").empty());
}

// The name becomes part of the test name, so it must be unique and limited to letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ExportEndToEnd,
                         ::testing::Values(EndToEndCase{"h264", VideoCodec::h264, 0.5, 0.3, 2.0, 38.0},
                                           EndToEndCase{"hevc", VideoCodec::hevc, 0.25, 0.1, 1.0, 38.0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace slideengine
