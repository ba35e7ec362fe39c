// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioMuxer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/SlideEngineError.h"
#include "engine/util/FileUrl.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

// Busy stereo music (tones plus noise) so the AAC encoder has to spend its rate.
std::string musicFile(const TempDir& dir, const std::string& name, double seconds, int rate = 44100) {
    // The fixed seed repeats the same noise in each run, so the bit rate measured later does not
    // wander.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> noise(-0.15f, 0.15f);
    std::vector<float> s;
    const auto frames = static_cast<size_t>(std::llround(seconds * rate));
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        // The peak is at most 0.3 + 0.15 = 0.45, well below clipping. Samples are interleaved,
        // left then right, with a different tone on each side.
        s.push_back(0.3f * static_cast<float>(std::sin(2 * M_PI * 440 * t)) + noise(rng));
        s.push_back(0.3f * static_cast<float>(std::sin(2 * M_PI * 554 * t)) + noise(rng));
    }
    velmora::test::writeWav(dir / name, rate, 2, s);
    return fileUrlFromPath(dir / name);
}

// The probe gives these numbers as JSON strings. A missing key throws, which fails the test.
double field(const nlohmann::json& j, const char* key) { return std::stod(j.at(key).get<std::string>()); }

TEST(AudioMuxer, CopiesTheVideoUnchangedAndAddsAacCoveringItsLength) {
    TempDir dir;
    const auto video = dir / "v.mp4";
    velmora::test::writeTestVideo(video, 3.0);
    MusicTrack m;
    // Shorter than the 3 s video, so the audio has to be extended to reach its end.
    m.url = musicFile(dir, "m.wav", 1.3);
    const auto out = dir / "out.mp4";
    // A file already at the output path must be replaced, not cause a failure.
    velmora::test::writeFile(out, "old output");
    AudioMuxer::mux(video, m, out);

    const auto j = velmora::test::probe(out);
    ASSERT_EQ(j.at("streams").size(), 2u);
    const auto& v = j.at("streams")[0];
    const auto& a = j.at("streams")[1];
    EXPECT_EQ(v.at("codec_type"), "video");
    EXPECT_EQ(a.at("codec_name"), "aac");
    EXPECT_EQ(a.at("profile"), "LC");
    EXPECT_EQ(a.at("sample_rate"), "48000");
    EXPECT_EQ(a.at("channels"), 2);
    EXPECT_NEAR(field(a, "bit_rate"), 256000, 0.1 * 256000);
    // AAC encoders put priming samples before the sound, and these must not show up as a shifted
    // start.
    EXPECT_NEAR(field(a, "start_time"), 0.0, 1e-9);
    // One AAC frame of tolerance: 1024 samples at 48 kHz, about 21 ms.
    EXPECT_NEAR(field(a, "duration"), field(v, "duration"), 1024.0 / 48000);
    const auto boxes = velmora::test::topLevelBoxes(out);
    // With the index ahead of the media data, a player can start before it has the whole file.
    EXPECT_LT(std::find(boxes.begin(), boxes.end(), "moov"), std::find(boxes.begin(), boxes.end(), "mdat"));

    // Every video packet, with its times, exactly as the video pass wrote it.
    EXPECT_EQ(velmora::test::packetHashes(out, "v:0"), velmora::test::packetHashes(video, "v:0"));
    EXPECT_EQ(velmora::test::probe(video).at("streams").size(), 1u); // the input is left as it was
}

TEST(AudioMuxer, KeepsTheHevcTag) {
    TempDir dir;
    const auto video = dir / "v.mp4";
    // The last argument asks for an HEVC video. Apple players expect the hvc1 tag, so the copy
    // must not change it.
    velmora::test::writeTestVideo(video, 0.5, 30, 64, 48, true);
    MusicTrack m;
    m.url = musicFile(dir, "m.wav", 1.0);
    AudioMuxer::mux(video, m, dir / "out.mp4");
    const auto j = velmora::test::probe(dir / "out.mp4");
    EXPECT_EQ(j.at("streams")[0].at("codec_tag_string"), "hvc1");
    EXPECT_EQ(velmora::test::packetHashes(dir / "out.mp4", "v:0"), velmora::test::packetHashes(video, "v:0"));
}

struct FailureCase {
    const char* name;
    bool videoHasTrack;
    bool musicHasAudio;
    SlideEngineError::Kind kind;
    // Left empty for the case without sound, whose payload is the music URL, known only once the
    // temporary directory exists.
    const char* payload;
};

class AudioMuxerFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AudioMuxerFailure, FailsBeforeAnyOutputExists) {
    const FailureCase c = GetParam();
    TempDir dir;
    const auto video = dir / "v.mp4";
    if (c.videoHasTrack) {
        velmora::test::writeTestVideo(video, 0.5);
    } else {
        // The name ends in .mp4 but the contents are WAV, so the muxer finds a readable file with
        // no video stream.
        musicFile(dir, "v.mp4", 0.5); // a WAV: audio, no video
    }
    MusicTrack m;
    if (c.musicHasAudio) {
        m.url = musicFile(dir, "m.wav", 1.0);
    } else {
        velmora::test::writeTestVideo(dir / "silent.mp4", 0.5);
        m.url = fileUrlFromPath(dir / "silent.mp4");
    }
    try {
        AudioMuxer::mux(video, m, dir / "out.mp4");
        // Reached only if mux returns normally. FAIL records the failure and leaves the test
        // without throwing, so the handler below does not see it.
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), c.kind);
        EXPECT_EQ(e.payload(), c.kind == SlideEngineError::Kind::noAudioTrack ? m.url : c.payload);
    }
    // Both faults lie in the inputs, so no partial output may remain for a caller to take for a
    // result.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.mp4"));
}

INSTANTIATE_TEST_SUITE_P(Cases, AudioMuxerFailure,
                         ::testing::Values(FailureCase{"musicWithoutSound", true, false,
                                                       SlideEngineError::Kind::noAudioTrack, ""},
                                           FailureCase{"videoWithoutTrack", false, true,
                                                       SlideEngineError::Kind::writerFailed,
                                                       "video tạm không có track"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AudioMuxer, DurationOfAMusicFileAndOfASilentVideo) {
    TempDir dir;
    // 200 s of mono at a low rate keeps the file small: 1,600,000 samples, and 1,600,000 / 8000 is
    // exactly 200.
    std::vector<float> s(200 * 8000, 0.1f);
    velmora::test::writeWav(dir / "long.wav", 8000, 1, s);
    EXPECT_DOUBLE_EQ(AudioMuxer::duration(fileUrlFromPath(dir / "long.wav")), 200.0);
    velmora::test::writeTestVideo(dir / "silent.mp4", 0.5);
    try {
        // A file without an audio track raises an error rather than reporting a length of zero.
        AudioMuxer::duration(fileUrlFromPath(dir / "silent.mp4"));
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::noAudioTrack);
    }
}

} // namespace
} // namespace slideengine
