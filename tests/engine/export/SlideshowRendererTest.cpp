// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/SlideshowRenderer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>
#include <vector>

#include "engine/SlideEngineError.h"
#include "engine/audio/AudioMuxer.h"
#include "engine/util/FileUrl.h"
#include "export/ExportFixture.h"
#include "media/MediaProbe.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

using velmora::test::ExportProject;
using velmora::test::TempDir;

using Phase = RenderProgress::Phase;

// A destination folder and a private temporary folder, with what is left in them.
struct Folders {
    TempDir destination{"velmora-test-dest"};
    TempDir temp{"velmora-test-tmp"};
    velmora::test::ScopedTempFolder scoped{temp.path()};

    void expectNoWorkFiles() const {
        EXPECT_TRUE(velmora::test::filesStartingWith(temp.path(), "velmora-").empty());
        EXPECT_TRUE(velmora::test::filesStartingWith(destination.path(), ".velmora-").empty());
    }
};

SlideEngineError::Kind kindOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const SlideEngineError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no SlideEngineError";
    return SlideEngineError::Kind::renderFailed;
}

struct SequenceCase {
    const char* name;
    bool music;
};

class SlideshowRendererSequence : public ::testing::TestWithParam<SequenceCase> {};

// Video reports up to the last frame, then one audio report only with music,
// then exactly one done report; nothing left behind but the destination.
TEST_P(SlideshowRendererSequence, ReportsThePhasesInOrder) {
    const SequenceCase c = GetParam();
    Folders f;
    ExportProject spec;
    if (c.music) spec.musicSeconds = 0.7;
    const Project project = velmora::test::makeExportProject(spec);
    std::vector<RenderProgress> reports;
    const auto out = f.destination / "show.mp4";
    SlideshowRenderer(project).render(out, [&](const RenderProgress& p) { reports.push_back(p); });

    const std::int64_t total = 30; // 2 x 0.4 s + 0.2 s at 30 fps
    ASSERT_GE(reports.size(), 2u + (c.music ? 1 : 0));
    size_t i = 0;
    for (; i < reports.size() && reports[i].phase == Phase::video; ++i)
        EXPECT_EQ(reports[i].totalFrames, total);
    ASSERT_GE(i, 1u);
    EXPECT_EQ(reports[0].frame, 1);
    EXPECT_EQ(reports[i - 1].frame, total);
    if (c.music) {
        ASSERT_LT(i, reports.size());
        EXPECT_EQ(reports[i].phase, Phase::audio);
        EXPECT_EQ(reports[i].frame, 0);
        EXPECT_EQ(reports[i].totalFrames, 1);
        EXPECT_EQ(reports[i].elapsed, 0);
        ++i;
    }
    ASSERT_EQ(i + 1, reports.size());
    EXPECT_EQ(reports[i].phase, Phase::done);
    EXPECT_EQ(reports[i].frame, 1);
    EXPECT_EQ(reports[i].totalFrames, 1);
    EXPECT_EQ(reports[i].elapsed, 0);

    EXPECT_EQ(velmora::test::probe(out).at("streams").size(), c.music ? 2u : 1u);
    f.expectNoWorkFiles();
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideshowRendererSequence,
                         ::testing::Values(SequenceCase{"withoutMusic", false},
                                           SequenceCase{"withMusic", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlideshowRenderer, AProjectWithoutSlidesTouchesNoFile) {
    Folders f;
    Project project = velmora::test::makeExportProject({});
    project.slides.clear();
    EXPECT_EQ(kindOf([&] { SlideshowRenderer(project).render(f.destination / "x.mp4", nullptr); }),
              SlideEngineError::Kind::noImages);
    EXPECT_TRUE(std::filesystem::is_empty(f.destination.path()));
    EXPECT_TRUE(std::filesystem::is_empty(f.temp.path()));
}

// Every way an export can stop short leaves an existing destination byte for
// byte as it was, and no work file anywhere.
struct StopCase {
    const char* name;
    SlideEngineError::Kind kind;
};

class SlideshowRendererStops : public ::testing::TestWithParam<StopCase> {};

TEST_P(SlideshowRendererStops, LeaveTheExistingFileUntouched) {
    const StopCase c = GetParam();
    Folders f;
    const std::string name = c.name;
    ExportProject spec;
    spec.musicSeconds = 0.7;
    Project project = velmora::test::makeExportProject(spec);
    if (name == "missingPhoto") project.slides[1].imageURL = fileUrlFromPath(f.destination / "gone.jpg");
    if (name == "musicWithoutSound") {
        velmora::test::writeTestVideo(f.destination / "silent.mov", 0.5);
        project.music->url = fileUrlFromPath(f.destination / "silent.mov");
    }
    const auto out = f.destination / "show.mp4";
    const std::string old = "the previous export, kept as it was";
    velmora::test::writeFile(out, old);

    SlideshowRenderer renderer(project);
    if (name == "cancelBeforeStart") renderer.cancel();
    const auto progress = [&](const RenderProgress& p) {
        if ((name == "cancelMidway" && p.phase == Phase::video && p.frame >= 1) ||
            (name == "cancelDuringAudio" && p.phase == Phase::audio))
            renderer.cancel();
    };
    EXPECT_EQ(kindOf([&] { renderer.render(out, progress); }), c.kind);
    EXPECT_EQ(velmora::test::readFile(out), old);
    f.expectNoWorkFiles();
    if (name != "missingPhoto" && name != "musicWithoutSound") EXPECT_TRUE(renderer.isCancelled());
}

INSTANTIATE_TEST_SUITE_P(Cases, SlideshowRendererStops,
                         ::testing::Values(StopCase{"cancelBeforeStart", SlideEngineError::Kind::cancelled},
                                           StopCase{"cancelMidway", SlideEngineError::Kind::cancelled},
                                           StopCase{"cancelDuringAudio", SlideEngineError::Kind::cancelled},
                                           StopCase{"missingPhoto", SlideEngineError::Kind::cannotLoadImage},
                                           StopCase{"musicWithoutSound",
                                                    SlideEngineError::Kind::noAudioTrack}),
                         [](const auto& info) { return std::string(info.param.name); });

// The audio step of a long show takes seconds; a cancel in the middle of it
// ends the export at the next packet, with nothing written and the old file
// as it was.
TEST(SlideshowRenderer, ACancelDuringTheAudioStepEndsItAtOnce) {
    Folders f;
    ExportProject spec;
    spec.fps = 1;
    spec.slideDuration = 30; // a minute of sound to encode, at one frame a second
    spec.musicSeconds = 0.7;
    const Project project = velmora::test::makeExportProject(spec);
    const auto out = f.destination / "show.mp4";
    const std::string old = "the previous export, kept as it was";
    velmora::test::writeFile(out, old);

    SlideshowRenderer renderer(project);
    std::promise<void> audioStarted;
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&, started = audioStarted.get_future()] {
        started.wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(200)); // well into the mux
        cancelledAt = std::chrono::steady_clock::now();
        renderer.cancel();
    });
    const auto progress = [&](const RenderProgress& p) {
        if (p.phase == Phase::audio) audioStarted.set_value();
    };
    const SlideEngineError::Kind kind = kindOf([&] { renderer.render(out, progress); });
    const auto endedAt = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_EQ(kind, SlideEngineError::Kind::cancelled);
    EXPECT_LT(endedAt - cancelledAt, std::chrono::milliseconds(100));
    EXPECT_EQ(velmora::test::readFile(out), old);
    f.expectNoWorkFiles();
}

// Music the audio step would refuse fails the export before a single frame is
// drawn: no report at all, no work file, the destination as it was.
TEST(SlideshowRenderer, UnusableMusicFailsBeforeTheVideoPass) {
    struct Case {
        const char* name;
        std::optional<double> seconds; // a tone of this length; none: a video without sound
        bool existing;                 // a file is at the destination already
    };
    const std::vector<Case> cases = {
        {"0.05 s, no file yet", 0.05, false},
        {"0.05 s over an old video", 0.05, true},
        {"0.1 s, no file yet", 0.1, false},
        {"0.1 s over an old video", 0.1, true},
        {"a video without sound", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        ExportProject spec;
        spec.musicSeconds = 1.0;
        Project project = velmora::test::makeExportProject(spec);
        const auto music = f.destination / (c.seconds ? "short.wav" : "silent.mp4");
        if (c.seconds)
            velmora::test::writeWav(music, 44100, 1,
                                    std::vector<float>(static_cast<std::size_t>(*c.seconds * 44100), 0.25f));
        else
            velmora::test::writeTestVideo(music, 0.5);
        project.music->url = fileUrlFromPath(music);
        const auto out = f.destination / "show.mp4";
        const std::string old = "the previous export, kept as it was";
        if (c.existing) velmora::test::writeFile(out, old);

        int reports = 0;
        try {
            SlideshowRenderer(project).render(out, [&](const RenderProgress&) { ++reports; });
            ADD_FAILURE() << "exported";
        } catch (const SlideEngineError& e) {
            EXPECT_EQ(e.kind(), SlideEngineError::Kind::noAudioTrack);
            EXPECT_EQ(e.description(), "File nhạc không có audio track: " + music.string());
        }
        EXPECT_EQ(reports, 0);
        if (c.existing)
            EXPECT_EQ(velmora::test::readFile(out), old);
        else
            EXPECT_FALSE(std::filesystem::exists(out));
        EXPECT_TRUE(std::filesystem::is_empty(f.temp.path()));
        f.expectNoWorkFiles();
    }
}

// The music is encoded beside the video pass for the length its frames will
// have; that must be exactly the track the muxer composes for the finished
// video, without a second encoding.
TEST(SlideshowRenderer, MusicEncodedBesideTheVideoIsTheTrackForItsLength) {
    struct Case {
        const char* name;
        int fps;
        double slide;
        double transition;
    };
    const std::vector<Case> cases = {
        {"30 fps", 30, 0.4, 0.2},
        {"24 fps, lengths off the frame grid", 24, 0.37, 0.11},
        {"1 fps", 1, 2.5, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders f;
        ExportProject spec;
        spec.fps = c.fps;
        spec.slideDuration = c.slide;
        spec.transitionDuration = c.transition;
        spec.musicSeconds = 0.7;
        spec.fadeOut = 0.2;
        const Project project = velmora::test::makeExportProject(spec);
        const auto out = f.destination / "show.mp4";
        ::testing::internal::CaptureStderr();
        SlideshowRenderer(project).render(out, nullptr);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(log.find("encoded again"), std::string::npos) << log;

        // The muxer takes the finished file's video stream and composes the music anew.
        const auto again = f.destination / "again.mp4";
        AudioMuxer::mux(out, *project.music, again);
        EXPECT_EQ(velmora::test::packetHashes(out, "a:0"), velmora::test::packetHashes(again, "a:0"));
        EXPECT_EQ(velmora::test::packetHashes(out, "v:0"), velmora::test::packetHashes(again, "v:0"));
        f.expectNoWorkFiles();
    }
}

TEST(SlideshowRenderer, ReplacesAnExistingDestination) {
    Folders f;
    const auto out = f.destination / "show.mp4";
    velmora::test::writeFile(out, "old");
    SlideshowRenderer(velmora::test::makeExportProject({})).render(out, nullptr);
    EXPECT_EQ(velmora::test::probe(out).at("streams")[0].at("codec_name"), "h264");
    f.expectNoWorkFiles();
}

// The temporary folder on another file system than the destination: the
// finished file is copied beside the destination and renamed there.
TEST(SlideshowRenderer, InstallsAcrossFileSystems) {
    TempDir destination("velmora-test-dest");
    const std::filesystem::path shm = "/dev/shm";
    struct stat a {
    }, b{};
    ASSERT_EQ(stat(shm.c_str(), &a), 0);
    ASSERT_EQ(stat(destination.path().c_str(), &b), 0);
    ASSERT_NE(a.st_dev, b.st_dev) << "the test needs /dev/shm on its own file system";
    const auto temp = shm / ("velmora-test-" + std::to_string(getpid()));
    std::filesystem::create_directories(temp);
    {
        velmora::test::ScopedTempFolder scoped(temp);
        const auto out = destination / "show.mp4";
        ExportProject spec;
        spec.musicSeconds = 0.7;
        SlideshowRenderer(velmora::test::makeExportProject(spec)).render(out, nullptr);
        EXPECT_EQ(velmora::test::probe(out).at("streams").size(), 2u);
        EXPECT_TRUE(velmora::test::filesStartingWith(temp, "velmora-").empty());
        EXPECT_TRUE(velmora::test::filesStartingWith(destination.path(), ".velmora-").empty());
    }
    std::filesystem::remove_all(temp);
}

} // namespace
} // namespace slideengine
