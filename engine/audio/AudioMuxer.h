// SPDX-License-Identifier: GPL-3.0-or-later
// The audio step of an export: copies the silent video's packets unchanged
// into a new MP4 (movie header in front) and adds the composed music as one
// AAC-LC stereo track at 48 kHz and 256 kbit/s starting at time 0 and lasting
// as long as the video. Runs on the calling thread; one interleaving loop
// orders video and audio packets by time. The music is encoded first
// (EncodedMusic), here or, by the export, beside the video pass.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/EncodedMusic.h"
#include "engine/media/MediaTime.h"
#include "engine/model/MusicTrack.h"

namespace slideengine {

class AudioMuxer {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    static constexpr int kBitRate = 256000;

    // The whole file's duration in seconds. noAudioTrack (with the URL) when
    // the file has no audio or only 0.1 s or less of it, as the export would
    // refuse it; MediaError when it cannot be opened.
    static double duration(const std::string& url);

    // Errors: MediaError when the video cannot be opened; writerFailed
    // "video tạm không có track" without a video stream; the composer's errors
    // unchanged (before any output exists); writerFailed "reader: ..." when
    // reading fails and writerFailed with the library's text when encoding or
    // writing fails; cancelled when isCancelled (tested between packets)
    // turns true. After any of the last three the output is removed. An
    // existing output is replaced. The video file is never changed.
    static void mux(const std::filesystem::path& video, const MusicTrack& music,
                    const std::filesystem::path& output, const std::function<bool()>& isCancelled = {});
    // The same with music already encoded for the video's length (writerFailed
    // when it was encoded for another); errors otherwise as above, after the
    // composer's.
    static void mux(const std::filesystem::path& video, const EncodedMusic& music,
                    const std::filesystem::path& output, const std::function<bool()>& isCancelled = {});

    // The length the music must cover: the video stream's duration, else the
    // file's. Errors as mux's for the video.
    static MediaTime videoLength(const std::filesystem::path& video);
};

} // namespace slideengine
