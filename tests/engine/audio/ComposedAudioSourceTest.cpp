// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/ComposedAudioSource.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/util/FileUrl.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::TempDir;

constexpr int kRate = 48000;
// The WAV writer stores lrint(v * 32767); decoding gives code / 32768.
constexpr float kDecoded = 32767.0f / 32768.0f;

// A 48 kHz stereo source whose every frame says where it came from: the left
// channel rises with the position, the right one is a fine sawtooth. Values are
// snapped to 16-bit codes so they survive the file exactly (decoded as code / 32768).
struct MarkedSource {
    std::vector<float> left, right;
    explicit MarkedSource(int frames) : left(frames), right(frames) {
        for (int k = 0; k < frames; ++k) {
            left[k] = static_cast<float>(std::lrint(0.9 * k / frames * 32767.0)) / 32767.0f;
            right[k] = static_cast<float>(std::lrint((0.1 + 0.008 * (k % 100)) * 32767.0)) / 32767.0f;
        }
    }
    std::string write(const TempDir& dir) const {
        std::vector<float> s;
        for (size_t k = 0; k < left.size(); ++k) {
            s.push_back(left[k]);
            s.push_back(right[k]);
        }
        velmora::test::writeWav(dir / "marked.wav", kRate, 2, s);
        return fileUrlFromPath(dir / "marked.wav");
    }
};

std::vector<float> readAll(ComposedAudioSource& src, size_t chunk = 1000) {
    std::vector<float> out;
    std::vector<float> buf(chunk * 2);
    while (size_t n = src.read(buf.data(), chunk)) out.insert(out.end(), buf.begin(), buf.begin() + n * 2);
    return out;
}

struct LoopCase {
    const char* name;
    bool loop;
    double fill;
};

class ComposedAudioPlacement : public ::testing::TestWithParam<LoopCase> {};

// Every output frame is the source frame it should be: loops restart at the
// source's first frame with no gap, and without looping silence follows.
TEST_P(ComposedAudioPlacement, EveryFrameComesFromItsPlaceInTheSource) {
    const LoopCase c = GetParam();
    TempDir dir;
    const int L = kRate; // 1 s source
    const MarkedSource source(L);
    MusicTrack m;
    m.url = source.write(dir);
    m.loop = c.loop;
    m.fadeIn = 0;
    m.fadeOut = 0;
    const MediaTime length = MediaTime::fromSeconds(c.fill, kRate);
    ComposedAudioSource src(MusicComposer::addMusic(m, length), length);
    const auto out = readAll(src, 777); // a chunk size that straddles every seam
    ASSERT_EQ(static_cast<std::int64_t>(out.size()), length.value * 2);
    for (std::int64_t j = 0; j < length.value; ++j) {
        const bool covered = c.loop || j < L;
        const float l = covered ? source.left[j % L] * kDecoded : 0.0f;
        const float r = covered ? source.right[j % L] * kDecoded : 0.0f;
        ASSERT_FLOAT_EQ(out[j * 2], l) << "frame " << j;
        ASSERT_FLOAT_EQ(out[j * 2 + 1], r) << "frame " << j;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ComposedAudioPlacement,
                         ::testing::Values(LoopCase{"loopedCutInThirdPiece", true, 2.5},
                                           LoopCase{"notLoopedThenSilence", false, 2.5},
                                           LoopCase{"shorterThanSource", false, 0.4}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fade-in 3 s and fade-out 5 s over a placed 6 s: both become 3 s; the level
// halfway through each is half the track volume.
TEST(ComposedAudioSource, AppliesTheEnvelopePerSample) {
    TempDir dir;
    std::vector<float> dc(static_cast<size_t>(kRate) * 2 * 2, 0.5f); // 2 s of 0.5 on both channels
    velmora::test::writeWav(dir / "dc.wav", kRate, 2, dc);
    const float code = static_cast<float>(std::lrint(0.5 * 32767.0)) / 32768.0f;
    MusicTrack m;
    m.url = fileUrlFromPath(dir / "dc.wav");
    m.fadeIn = 3;
    m.fadeOut = 5;
    m.volume = 0.8;
    const MediaTime length(6, 1);
    ComposedAudioSource src(MusicComposer::addMusic(m, length), length);
    const auto out = readAll(src);
    ASSERT_EQ(out.size(), size_t(6 * kRate * 2));
    auto at = [&](double s) { return out[static_cast<size_t>(s * kRate) * 2]; };
    EXPECT_FLOAT_EQ(at(0), 0);
    EXPECT_NEAR(at(1.5), code * 0.4f, 1e-6);
    EXPECT_NEAR(at(3.0), code * 0.8f, 1e-6);
    EXPECT_NEAR(at(4.5), code * 0.4f, 1e-6);
    EXPECT_NEAR(out[out.size() - 2], code * 0.8f / (3 * kRate), 1e-6); // one frame before silence
    for (size_t i = 1; i < out.size() / 2 / 2; ++i) ASSERT_GE(out[i * 2], out[(i - 1) * 2]);
}

// A 44.1 kHz source is resampled: the composed track has the 48 kHz length and
// every looped piece carries sound.
TEST(ComposedAudioSource, ResamplesOtherRatesToFill48kHz) {
    TempDir dir;
    std::vector<float> s(44100 * 2);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.4f * static_cast<float>(std::sin((i / 2) * 0.03));
    velmora::test::writeWav(dir / "cd.wav", 44100, 2, s);
    MusicTrack m;
    m.url = fileUrlFromPath(dir / "cd.wav");
    m.fadeOut = 0;
    const MediaTime length(3, 1);
    ComposedAudioSource src(MusicComposer::addMusic(m, length), length);
    EXPECT_EQ(src.totalFrames(), 3 * kRate);
    const auto out = readAll(src);
    ASSERT_EQ(out.size(), size_t(3 * kRate * 2));
    for (int piece = 0; piece < 3; ++piece) {
        double energy = 0;
        for (int k = piece * kRate + 100; k < (piece + 1) * kRate - 100; ++k) energy += out[k * 2] * out[k * 2];
        EXPECT_NEAR(energy / (kRate - 200), 0.08, 0.01) << "piece " << piece; // mean square of 0.4 sin
    }
}

// The preview seeks: reading from a seek gives what a straight read gives there.
TEST(ComposedAudioSource, SeekLandsOnTheSameFrames) {
    TempDir dir;
    const MarkedSource source(kRate);
    MusicTrack m;
    m.url = source.write(dir);
    m.fadeOut = 0;
    const MediaTime length(3, 1);
    const auto composed = MusicComposer::addMusic(m, length);
    ComposedAudioSource straight(composed, length);
    const auto all = readAll(straight);
    ComposedAudioSource seeking(composed, length);
    for (std::int64_t frame : {std::int64_t(70000), std::int64_t(3), std::int64_t(96000), std::int64_t(143990)}) {
        seeking.seek(frame);
        std::vector<float> buf(20);
        const size_t n = seeking.read(buf.data(), 10);
        ASSERT_EQ(n, size_t(std::min<std::int64_t>(10, 3 * kRate - frame)));
        for (size_t i = 0; i < n * 2; ++i) EXPECT_FLOAT_EQ(buf[i], all[frame * 2 + i]) << frame << "+" << i / 2;
    }
    seeking.seek(1 << 30);
    std::vector<float> buf(4);
    EXPECT_EQ(seeking.read(buf.data(), 2), 0u);
}

} // namespace
} // namespace slideengine
