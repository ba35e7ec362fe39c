// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/Waveform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SlideEngineError.h"
#include "engine/media/MediaError.h"
#include "engine/testing/ToneFiles.h"
#include "engine/util/FileUrl.h"
#include "preview/PreviewMedia.h"
#include "tests/support/TempDir.h"

using slideengine::SlideEngineError;
using slideengine::Waveform;
using velmora::test::writePcmWav;

namespace {

// Generates short sound files and checks what Waveform::peaks and Waveform::detail report for
// them: scaled bins, channel lists, levels in dB, sample rate and bit depth. Each test makes its
// own temporary folder, writes its input there from a function of frame index and channel, and
// hands the file's URL to the analyser. The later tests cover compressed audio, cancellation
// through a polled callback, and the errors for input that has no sound or cannot be opened.
auto constant(std::int32_t v) {
    return [v](std::int64_t, int) { return v; };
}

// The level of a single 16-bit step, about -90.309 dB. Silence is expected at this floor, because
// the logarithm of zero would give minus infinity.
const double kSilenceDB = 20.0 * std::log10(1.0 / 32768.0);

} // namespace

TEST(Waveform, PeaksAreTheLoudestSampleOfEachBinScaledToTheLoudestBin) {
    velmora::test::TempDir dir;
    struct Case {
        const char* name;
        int rate;
        std::int64_t frames;
        std::function<std::int32_t(std::int64_t, int)> sample;
        std::int64_t count;
        std::vector<std::pair<size_t, float>> expected; // (bin, value); unlisted bins are checked by `rest`
        // The value expected from bin expected.size() onwards, so listed bins must be the leading
        // ones when this is used. A negative value turns the check off.
        float rest;
    };
    // Bins hold magnitudes divided by the loudest bin. In "halves", 16000 frames fall into two
    // bins of 8000 with peaks 16384 and 8192, which gives 1.0 and 0.5 although the second half is
    // negative. Silence has no loudest bin to divide by and must still give zeros.
    const Case cases[] = {
        {"no bins asked for gives one", 8000, 8000, constant(1000), 0, {{0, 1.0f}}, 0},
        {"a negative count gives one", 8000, 8000, constant(1000), -7, {{0, 1.0f}}, 0},
        {"silence stays zero", 8000, 16000, constant(0), 100, {}, 0.0f},
        {"halves",
         8000,
         16000,
         [](std::int64_t k, int) { return k < 8000 ? 16384 : -8192; },
         2,
         {{0, 1.0f}, {1, 0.5f}},
         0},
        // 2 s at 8 kHz is 16000 samples: one per bin, the bins past them stay 0.
        {"more bins than samples",
         8000,
         16000,
         constant(4000),
         20000,
         {{0, 1.0f}, {15999, 1.0f}, {16000, 0.0f}},
         -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string url =
            writePcmWav(dir / (std::string(c.name) + ".wav"), c.rate, 1, 16, c.frames, c.sample);
        const std::vector<float> peaks = Waveform::peaks(url, c.count);
        // A count below one is raised to one, so 0 and -7 both give a single bin. This is an
        // ASSERT because the checks below index into the result.
        ASSERT_EQ(static_cast<std::int64_t>(peaks.size()), std::max<std::int64_t>(c.count, 1));
        for (const auto& [bin, value] : c.expected)
            EXPECT_FLOAT_EQ(peaks[bin], value) << "bin " << bin;
        if (c.rest >= 0)
            for (size_t i = c.expected.size(); i < peaks.size(); ++i)
                EXPECT_EQ(peaks[i], c.rest) << "bin " << i;
    }
    // The last case bin by bin: exactly the first 16000 bins hold a sample.
    const std::string url = writePcmWav(dir / "count.wav", 8000, 1, 16, 16000, constant(4000));
    const std::vector<float> peaks = Waveform::peaks(url, 20000);
    EXPECT_EQ(std::count(peaks.begin(), peaks.begin() + 16000, 1.0f), 16000);
    EXPECT_EQ(std::count(peaks.begin() + 16000, peaks.end(), 0.0f), 4000);
}

TEST(Waveform, DetailKeepsTheChannelsTheirLevelsTheRateAndTheBitDepth) {
    velmora::test::TempDir dir;
    struct Case {
        const char* name;
        int rate, channels, bits;
        std::function<std::int32_t(std::int64_t, int)> sample;
        size_t lists;
        std::vector<double> peakDB;
        // The largest bin of each list after scaling, where the divisor is the loudest bin across
        // all channels.
        std::vector<float> loudestBin; // per list
    };
    // A quarter of full scale, about -12.04 dB.
    const double quiet = 20.0 * std::log10(8192.0 / 32768.0);
    // Levels are measured against 32768, but bins against the loudest bin. A constant 8192 alone
    // therefore gives -12.04 dB and a bin of 1.0, while 8192 beside a channel at 16384 gives the
    // same level and a bin of 0.5.
    const Case cases[] = {
        {"silent stereo", 44100, 2, 16, constant(0), 2, {kSilenceDB, kSilenceDB}, {0.0f, 0.0f}},
        {"full-scale negative is 0 dB",
         48000,
         1,
         16,
         [](std::int64_t k, int) { return k == 100 ? -32768 : 0; },
         1,
         {0.0},
         {1.0f}},
        {"full-scale positive is just below",
         48000,
         1,
         16,
         [](std::int64_t k, int) { return k == 100 ? 32767 : 0; },
         1,
         {20.0 * std::log10(32767.0 / 32768.0)},
         {1.0f}},
        {"channels share one scale",
         44100,
         2,
         16,
         [](std::int64_t, int c) { return c == 0 ? 16384 : 8192; },
         2,
         {20.0 * std::log10(0.5), quiet},
         {1.0f, 0.5f}},
        {"4 kHz is read at 8 kHz", 4000, 1, 16, constant(8192), 1, {quiet}, {1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rate is also passed as the number of frames, so each file lasts exactly one second.
        const std::string url =
            writePcmWav(dir / (std::string(c.name) + ".wav"), c.rate, c.channels, c.bits, c.rate, c.sample);
        const Waveform::Detail d = Waveform::detail(url, 1200);
        EXPECT_EQ(d.sampleRate, c.rate);
        EXPECT_EQ(d.bitDepth, c.bits);
        // Both sizes are asserted before the loop, which indexes the two vectors with the same i.
        ASSERT_EQ(d.channels.size(), c.lists);
        ASSERT_EQ(d.peakDB.size(), c.lists);
        for (size_t i = 0; i < c.lists; ++i) {
            EXPECT_EQ(d.channels[i].size(), 1200u);
            EXPECT_NEAR(d.peakDB[i], c.peakDB[i], 0.05) << "channel " << i;
            EXPECT_FLOAT_EQ(*std::max_element(d.channels[i].begin(), d.channels[i].end()), c.loudestBin[i]);
        }
    }
    EXPECT_NEAR(kSilenceDB, -90.309, 0.001);
}

TEST(Waveform, DetailReadsMoreThanTwoChannelsAsStereoAndDeclaredBitDepths) {
    velmora::test::TempDir dir;
    struct Case {
        int channels, bits;
        size_t lists;
    };
    // Six channels must come back as two lists, while mono and stereo keep their own count.
    const Case cases[] = {{6, 16, 2}, {1, 24, 1}, {2, 24, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.channels << " channels, " << c.bits << " bits");
        // The shift gives a quarter of full scale at either depth: 8192 for 16 bits and 2097152
        // for 24 bits.
        const std::string url =
            writePcmWav(dir / "f.wav", 48000, c.channels, c.bits, 4800, constant(1 << (c.bits - 3)));
        const Waveform::Detail d = Waveform::detail(url, 10);
        EXPECT_EQ(d.channels.size(), c.lists);
        EXPECT_EQ(d.bitDepth, c.bits);
        EXPECT_EQ(d.sampleRate, 48000);
        for (const auto& list : d.channels)
            EXPECT_FLOAT_EQ(*std::max_element(list.begin(), list.end()), 1.0f);
    }
}

// An AAC track's sample entry says 16 bits per sample; that is no depth of the audio, so a
// compressed file states none. Its channels keep their order: the tone is on the left only.
TEST(Waveform, DetailOfCompressedAudioStatesNoBitDepth) {
    velmora::test::TempDir dir;
    const std::string url = slideengine::fileUrlFromPath(dir / "tone.m4a");
    slideengine::ToneFiles::writeLeftToneM4a(url, 2);
    const Waveform::Detail d = Waveform::detail(url, 100);
    EXPECT_EQ(d.bitDepth, 0);
    EXPECT_EQ(d.sampleRate, 44100);
    ASSERT_EQ(d.channels.size(), 2u);
    // A half-scale tone; the encoder overshoots at its abrupt start.
    EXPECT_GT(d.peakDB[0], -8.0);
    // Half scale is about -6.02 dB; the bounds leave room on both sides for what lossy coding does
    // to the peak.
    EXPECT_LT(d.peakDB[0], 0.0);
    // The right channel is silent in the source, but coding may leave faint noise, so it is held
    // under a bound instead of compared with zero.
    EXPECT_LT(d.peakDB[1], -60.0);
    EXPECT_GT(*std::max_element(d.channels[0].begin(), d.channels[0].end()), 0.4f);
    EXPECT_LT(*std::max_element(d.channels[1].begin(), d.channels[1].end()), 0.01f);
}

TEST(Waveform, ACancelledDetailEndsWithCancellation) {
    velmora::test::TempDir dir;
    const std::string url = writePcmWav(dir / "long.wav", 44100, 2, 16, 44100 * 5, constant(1000));
    int asked = 0;
    try {
        // The callback answers false three times and true on the fourth call. A count of exactly 4
        // afterwards shows that it was polled while reading and not asked again once it had said
        // yes.
        Waveform::detail(url, 1200, [&] { return ++asked > 3; });
        FAIL() << "no cancellation";
    } catch (const SlideEngineError& e) {
        EXPECT_EQ(e.kind(), SlideEngineError::Kind::cancelled);
    }
    EXPECT_EQ(asked, 4) << "reading stops at the first buffer after the cancellation";
}

TEST(Waveform, FilesWithNothingToShowFail) {
    velmora::test::TempDir dir;
    // A WAV file with zero frames must fail in the same way as a video without sound, although it
    // does declare an audio format.
    const std::string empty = writePcmWav(dir / "empty.wav", 44100, 2, 16, 0, constant(0));
    const std::string video = velmora::test::writeSilentVideo(dir / "video.mp4");
    for (const std::string& url : {empty, video}) {
        SCOPED_TRACE(url);
        // Both entry points go through the same expectations. The lambdas hold url by reference,
        // so they have to run within this iteration.
        for (const auto& analyse : std::vector<std::function<void()>>{[&] { Waveform::peaks(url, 10); },
                                                                      [&] { Waveform::detail(url, 10); }}) {
            try {
                analyse();
                ADD_FAILURE() << "analysed a file with nothing to hear";
            } catch (const SlideEngineError& e) {
                EXPECT_EQ(e.kind(), SlideEngineError::Kind::noAudioTrack);
                EXPECT_EQ(e.payload(), url);
            }
        }
    }
    // Input that cannot be opened ends in MediaError, a different type from the error for readable
    // files without sound.
    EXPECT_THROW(Waveform::peaks("https://example.com/a.wav", 10), slideengine::MediaError);
    EXPECT_THROW(Waveform::detail(slideengine::fileUrlFromPath(dir / "missing.wav"), 10),
                 slideengine::MediaError);
}
