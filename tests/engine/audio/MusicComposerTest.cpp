// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/MusicComposer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

#include "engine/SlideEngineError.h"
#include "engine/media/MediaError.h"
#include "engine/util/FileUrl.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

// A quiet tone at 8 kHz mono: the placement only depends on the length.
std::string toneFile(const TempDir& dir, const std::string& name, double seconds, int rate = 8000) {
    // Rounding matters for the limit test below: 0.1 * 44100 must give 4410 frames, and truncation
    // could lose one if the product fell just under.
    std::vector<float> s(static_cast<size_t>(std::llround(seconds * rate)));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * static_cast<float>(std::sin(i * 0.05));
    velmora::test::writeWav(dir / name, rate, 1, s);
    return fileUrlFromPath(dir / name);
}

// Millisecond ticks hold the table's times exactly, so pieces and ramps can be compared with
// EXPECT_EQ.
MediaTime sec(double s) { return MediaTime::fromSeconds(s, 1000); }

struct PieceRow {
    double at, length;
};
// Volumes at the two ends of the ramp, then its start and length in seconds on the output
// timeline.
struct RampRow {
    float from, to;
    double start, length;
};

struct PlacementCase {
    const char* name;
    double sourceSeconds;
    bool loop;
    double fill;
    double fadeIn, fadeOut, volume;
    // Expected pieces in playing order, each starting where the one before it ends.
    std::vector<PieceRow> pieces;
    std::vector<RampRow> ramps;
};

class MusicPlacement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(MusicPlacement, PiecesAndEnvelope) {
    const PlacementCase c = GetParam();
    TempDir dir;
    MusicTrack m;
    m.url = toneFile(dir, "m.wav", c.sourceSeconds);
    m.loop = c.loop;
    m.fadeIn = c.fadeIn;
    m.fadeOut = c.fadeOut;
    m.volume = c.volume;
    // The source length is not passed in. It comes from the file, which is why each case writes a
    // real one.
    const auto r = MusicComposer::addMusic(m, sec(c.fill));
    EXPECT_EQ(r.track.source, dir / "m.wav");
    ASSERT_EQ(r.track.pieces.size(), c.pieces.size());
    for (size_t i = 0; i < c.pieces.size(); ++i) {
        // Each piece, looped or not, plays from the beginning of the source.
        EXPECT_EQ(r.track.pieces[i].sourceStart, MediaTime()) << i;
        // A looped 30 s source over 70 s gives pieces at 0, 30 and 60 s, the last cut to 10 s.
        EXPECT_EQ(r.track.pieces[i].at, sec(c.pieces[i].at)) << i;
        EXPECT_EQ(r.track.pieces[i].duration, sec(c.pieces[i].length)) << i;
    }
    // Without a fade-in the list opens with a zero-length ramp that sets the volume from time 0.
    // With one, the fade itself is the first ramp.
    ASSERT_EQ(r.audioMix.ramps.size(), c.ramps.size());
    for (size_t i = 0; i < c.ramps.size(); ++i) {
        const auto& got = r.audioMix.ramps[i];
        EXPECT_FLOAT_EQ(got.startVolume, c.ramps[i].from) << i;
        EXPECT_FLOAT_EQ(got.endVolume, c.ramps[i].to) << i;
        EXPECT_EQ(got.start, sec(c.ramps[i].start)) << i;
        EXPECT_EQ(got.duration, sec(c.ramps[i].length)) << i;
    }
}

// In the first row the fade-out starts at 70 - 2 = 68 s. A volume of 1.5 is kept as given, not
// limited to 1. A zero length places no pieces but still yields the ramp that sets the volume.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicPlacement,
    ::testing::Values(
        PlacementCase{"loopedThreePieces", 30, true, 70, 0, 2, 1, {{0, 30}, {30, 30}, {60, 10}}, {{1, 1, 0, 0}, {1, 0, 68, 2}}},
        // The fade-out ends where the placed music ends (30 s), not at 70 s.
        PlacementCase{"notLoopedEndsEarly", 30, false, 70, 0, 2, 1, {{0, 30}}, {{1, 1, 0, 0}, {1, 0, 28, 2}}},
        PlacementCase{"longerLooped", 90, true, 70, 0, 0, 0.8, {{0, 70}}, {{0.8f, 0.8f, 0, 0}}},
        PlacementCase{"longerNotLooped", 90, false, 70, 1, 0, 1, {{0, 70}}, {{0, 1, 0, 1}}},
        // Both fades are cut to half the placed length.
        PlacementCase{"fadesCutToHalf", 30, true, 6, 3, 5, 0.5, {{0, 6}}, {{0, 0.5f, 0, 3}, {0.5f, 0, 3, 3}}},
        PlacementCase{"negativeFadesCountAsNone", 30, true, 10, -1, -2, 1.5, {{0, 10}}, {{1.5f, 1.5f, 0, 0}}},
        PlacementCase{"zeroLength", 30, true, 0, 2, 2, 1, {}, {{1, 1, 0, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MusicComposer, GainFollowsTheRampsAndHoldsTheirEnds) {
    MusicComposer::AudioMix mix;
    // A fade-in over 0 to 3 s and a fade-out over 7 to 10 s, with a gap between them that no ramp
    // covers.
    mix.ramps = {{0, 0.8f, MediaTime(), MediaTime(3, 1)}, {0.8f, 0, MediaTime(7, 1), MediaTime(3, 1)}};
    EXPECT_FLOAT_EQ(mix.gain(MediaTime()), 0);
    // Halfway through the first ramp: 1.5 of 3 s gives 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(mix.gain(MediaTime(3, 2)), 0.4f);
    // Inside the gap the end volume of the last finished ramp holds, just as the final 0 holds
    // after 10 s.
    EXPECT_FLOAT_EQ(mix.gain(MediaTime(5, 1)), 0.8f);
    EXPECT_FLOAT_EQ(mix.gain(MediaTime(17, 2)), 0.4f);
    EXPECT_FLOAT_EQ(mix.gain(MediaTime(10, 1)), 0);
    EXPECT_FLOAT_EQ(mix.gain(MediaTime(60, 1)), 0);
    // With no ramps at all the gain is 1, so the music passes unchanged.
    EXPECT_FLOAT_EQ(MusicComposer::AudioMix{}.gain(MediaTime(1, 1)), 1);
}

// Exceptions of other types are not caught here and fail the calling test.
SlideEngineError::Kind kindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SlideEngineError& e) {
        return e.kind();
    }
    // ADD_FAILURE does not leave the function, so a value must still be returned. The one chosen
    // is not a kind the callers expect.
    ADD_FAILURE() << "no SlideEngineError";
    return SlideEngineError::Kind::renderFailed;
}

TEST(MusicComposer, NoUsableAudioIsNoAudioTrack) {
    TempDir dir;
    MusicTrack tenth;
    // The minimum length is exclusive: exactly a tenth of a second is refused, and the 0.1001 s
    // file below is accepted.
    tenth.url = toneFile(dir, "tenth.wav", 0.1, 44100); // exactly 4410 frames
    EXPECT_EQ(kindOf([&] { MusicComposer::addMusic(tenth, sec(5)); }), SlideEngineError::Kind::noAudioTrack);

    velmora::test::writeTestVideo(dir / "silent.mp4", 0.5);
    MusicTrack silent;
    silent.url = fileUrlFromPath(dir / "silent.mp4");
    try {
        MusicComposer::addMusic(silent, sec(5));
        FAIL() << "no error";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::noAudioTrack);
        EXPECT_EQ(e.payload(), silent.url);
    }
    MusicTrack justOver;
    // 1001 frames at 10 kHz last 0.1001 s. Nine full pieces reach 0.9009 s, so a tenth, cut short,
    // is needed to fill 1 s.
    justOver.url = toneFile(dir, "over.wav", 0.1001, 10000);
    EXPECT_EQ(MusicComposer::addMusic(justOver, sec(1)).track.pieces.size(), 10u);
}

// Music named by a document is opened only as a local, regular, self-contained
// file: playlists and reference formats could read other files or the network.
struct RefusedCase {
    const char* name;
    const char* fileName;
    std::string contents; // empty: no file is written
    bool fifo;
};

class MusicRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MusicRefused, IsAMediaErrorAndReadsNothingElse) {
    const RefusedCase c = GetParam();
    TempDir dir;
    // The file that the playlists name really exists, so a refusal cannot be put down to a missing
    // target.
    toneFile(dir, "real.wav", 1.0);
    const auto path = dir / c.fileName;
    if (c.fifo) {
        // Opening a FIFO for reading normally blocks until a writer appears, so the file type has
        // to be checked before such an open or this case would hang.
        ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (!c.contents.empty()) {
        velmora::test::writeFile(path, c.contents);
    }
    MusicTrack m;
    // The remote case ignores its file name and uses an address on the local machine, so the test
    // does not depend on a network.
    m.url = std::string(c.name) == "remoteUrl" ? "http://127.0.0.1:9/a.wav" : fileUrlFromPath(path);
    EXPECT_THROW(MusicComposer::addMusic(m, sec(5)), MediaError);
}

// The image row has a literal %03d in its file name, which an image reader could expand as a
// numbered sequence. The last two rows leave the contents empty, so no file is written for them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicRefused,
    ::testing::Values(RefusedCase{"hlsPlaylist", "list.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10,\nreal.wav\n#EXT-X-ENDLIST\n", false},
                      RefusedCase{"concatList", "list.txt", "ffconcat version 1.0\nfile 'real.wav'\n", false},
                      RefusedCase{"imageSequence", "img%03d.png", "\x89PNG\r\n\x1a\n", false},
                      RefusedCase{"fifo", "pipe.wav", "", true},
                      RefusedCase{"missing", "none.wav", "", false},
                      RefusedCase{"remoteUrl", "x.wav", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace slideengine
