// SPDX-License-Identifier: GPL-3.0-or-later
// What a person reads when a music file cannot be used: the path and a short
// Vietnamese reason, or the engine's own description; never the libraries' words.
#include "engine/FailureText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <system_error>

#include "engine/SlideEngineError.h"
#include "engine/audio/AudioMuxer.h"
#include "engine/media/detail/FFmpeg.h"
#include "engine/media/MediaError.h"
#include "engine/util/FileUrl.h"
#include "media/MediaProbe.h"
#include "tests/support/DamagedFiles.h"
#include "tests/support/TempDir.h"

namespace slideengine {
namespace {

namespace fs = std::filesystem;
using velmora::test::TempDir;

// The tests hand exceptions to failureText and compare the sentence it returns in full. Music
// cases go the long way: a file is made in a temporary directory, its path becomes a URL, and
// AudioMuxer::duration has to throw on it. The other failures are thrown straight from lambdas,
// with a fallback path passed as the second argument. One more test measures a playable file,
// which shows that the refusal of very short music has a limit.
void writeTone(const fs::path& file, double seconds) {
    // Mono, so one sample per frame: 2 seconds give 88200 samples. The cast drops a fraction.
    const auto frames = static_cast<std::size_t>(seconds * 44100);
    velmora::test::writeWav(file, 44100, 1, std::vector<float>(frames, 0.25f));
}

// The file name is joined to a new directory for each case, and make receives the full path. Rows
// that leave out denyReading get false.
struct MusicCase {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> make; // nothing: the file does not exist
    std::optional<FailureReason> reason;       // none: the file has no usable audio
    bool denyReading = false;
};

// The text after "Không đọc được file nhạc: " for each kind of unusable music.
TEST(FailureText, NamesThePathAndAVietnameseReasonForEachUnusableMusicFile) {
    // Name and content vary separately: the same playlist text must be unsupportedFormat both as
    // .m3u8 and as .mp3, while plain text named .mp3 is notAudio. Music of exactly 0.1 s still
    // counts as unusable.
    const std::vector<MusicCase> cases = {
        {"missing", "gone.mp3", nullptr, FailureReason::notFound},
        {"no permission", "private.wav", [](const fs::path& p) { writeTone(p, 2); },
         FailureReason::noReadPermission, true},
        {"folder", "album.mp3", [](const fs::path& p) { fs::create_directories(p); }, FailureReason::isFolder},
        {"empty", "empty.mp3", [](const fs::path& p) { velmora::test::writeFile(p, ""); },
         FailureReason::emptyFile},
        {"text named .mp3", "notes.mp3", [](const fs::path& p) { velmora::test::writeFile(p, "not music\n"); },
         FailureReason::notAudio},
        {"HLS playlist", "list.m3u8",
         [](const fs::path& p) { velmora::test::writeFile(p, velmora::test::hlsPlaylist()); },
         FailureReason::unsupportedFormat},
        {"playlist named .mp3", "song.mp3",
         [](const fs::path& p) { velmora::test::writeFile(p, velmora::test::hlsPlaylist()); },
         FailureReason::unsupportedFormat},
        {"truncated WAV", "cut.wav",
         [](const fs::path& p) {
             writeTone(p.parent_path() / "whole.wav", 2);
             // The RIFF, fmt and data headers of a WAV take at least 44 bytes, so a file cut to 40
             // ends before its first sample but still starts like a WAV.
             velmora::test::writeFile(p, velmora::test::readFile(p.parent_path() / "whole.wav").substr(0, 40));
         },
         FailureReason::damaged},
        {"video without audio", "clip.mp4", [](const fs::path& p) { velmora::test::writeTestVideo(p, 0.5); },
         std::nullopt},
        {"0.05 s of music", "blip.wav", [](const fs::path& p) { writeTone(p, 0.05); }, std::nullopt},
        {"0.1 s of music", "tick.wav", [](const fs::path& p) { writeTone(p, 0.1); }, std::nullopt},
    };
    for (const MusicCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path path = dir / c.file;
        if (c.make) c.make(path);
        const std::string url = fileUrlFromPath(path);
        // The optional lets the denial begin only once the file has been written. Being declared
        // after dir, it is also destroyed before dir when the loop continues early.
        std::optional<velmora::test::ReadDenied> denied;
        if (c.denyReading) denied.emplace(path);
        std::string text;
        try {
            AudioMuxer::duration(url);
            ADD_FAILURE() << "measured";
            // The text is still empty here, so the comparisons below are left out; the failure is
            // recorded and the next case runs.
            continue;
        } catch (const std::exception& error) {
            text = failureText(error);
        }
        denied.reset();
        // The expected wording comes from reasonText itself, so this checks which reason was
        // chosen, not how it is phrased. Several phrases are spelled out in the last test.
        if (c.reason)
            EXPECT_EQ(text, path.string() + " (" + std::string(reasonText(*c.reason)) + ")");
        else
            EXPECT_EQ(text, "File nhạc không có audio track: " + path.string());
        EXPECT_EQ(text.find("0x"), std::string::npos) << text;
    }
}

TEST(FailureText, MusicOfMoreThanATenthOfASecondIsMeasured) {
    TempDir dir;
    writeTone(dir / "short.wav", 0.2);
    // The tolerance of a millisecond is about 44 samples at 44100 Hz.
    EXPECT_NEAR(AudioMuxer::duration(fileUrlFromPath(dir / "short.wav")), 0.2, 1e-3);
}

TEST(FailureText, OtherFailuresGetAReasonOfTheirOwn) {
    // Expected where the exception brings no path that is to be shown, as with std::bad_alloc. A
    // MediaError with its own file, or a filesystem error with a path, takes precedence over it.
    const std::string sample = "/videos/out.mp4";
    struct Case {
        const char* name;
        std::function<void()> raise;
        std::string expected;
    };
    // The "x.mp4" and function names given to ff::check must not show up in the result.
    const std::vector<Case> cases = {
        {"engine error", [] { throw SlideEngineError::noImages(); }, "Không có ảnh hợp lệ"},
        {"library code of a full disk", [] { ff::check(AVERROR(ENOSPC), "av_interleaved_write_frame", "x.mp4"); },
         sample + " (ổ đĩa đã đầy)"},
        {"library code of damaged data", [] { ff::check(AVERROR_INVALIDDATA, "av_read_frame", "x.mp4"); },
         sample + " (file bị hỏng hoặc không đầy đủ)"},
        {"media error with its file", [] { throw MediaError("x", FailureReason::damaged, "/music/a.mp3"); },
         "/music/a.mp3 (file bị hỏng hoặc không đầy đủ)"},
        {"file error names the file written",
         [] {
             // Of the two paths in a rename error, the second, the destination, must be named.
             throw fs::filesystem_error("rename", fs::path("/tmp/w.mp4"), fs::path("/videos/.velmora-1.mp4"),
                                        std::make_error_code(std::errc::permission_denied));
         },
         "/videos/.velmora-1.mp4 (không có quyền truy cập file)"},
        {"file error, full disk",
         [] {
             // Here path2() is empty, so the first path has to be used.
             throw fs::filesystem_error("write", fs::path("/videos/.velmora-1.mp4"),
                                        std::make_error_code(std::errc::no_space_on_device));
         },
         "/videos/.velmora-1.mp4 (ổ đĩa đã đầy)"},
        {"out of memory", [] { throw std::bad_alloc(); }, sample + " (không đủ bộ nhớ)"},
        {"anything else keeps its English to itself", [] { throw std::out_of_range("vector::_M_range_check"); },
         sample + " (lỗi không xác định)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.raise();
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception& error) {
            // The error arrives as a std::exception reference, so failureText has to tell the
            // kinds apart by their dynamic type.
            EXPECT_EQ(failureText(error, sample), c.expected);
        }
    }
}

} // namespace
} // namespace slideengine
