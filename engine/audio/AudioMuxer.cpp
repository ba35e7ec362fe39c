// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioMuxer.h"

#include <cstdio>
#include <system_error>

#include "engine/SlideEngineError.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/detail/MusicPackets.h"
#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/MediaInput.h"
#include "engine/media/detail/Mp4Output.h"
#include "engine/util/RemoveQuietly.h"
#include "engine/util/Uuid.h"

namespace slideengine {

namespace {

// The video's length: its stream duration, else the file's.
MediaTime lengthOf(const AVFormatContext* input, const AVStream* stream) {
    // A stream duration of zero counts as unknown, just like AV_NOPTS_VALUE, so the file's own
    // duration is tried next. That one counts in AV_TIME_BASE units whatever the stream's time
    // base is, hence the different second argument.
    if (stream->duration != AV_NOPTS_VALUE && stream->duration > 0)
        return ff::toMediaTime(stream->duration, stream->time_base);
    if (input->duration != AV_NOPTS_VALUE) return ff::toMediaTime(input->duration, AV_TIME_BASE_Q);
    return {};
}

// The opened video and its stream, checked to have one.
struct VideoInput {
    ff::InputPtr input;
    int index = -1;

    // If no video stream is found the throw leaves a half-built object, but the input member is
    // complete by then and releases the opened file itself.
    explicit VideoInput(const std::filesystem::path& video) : input(media::openInput(video)) {
        index = media::firstStream(input.get(), AVMEDIA_TYPE_VIDEO);
        if (index < 0) throw SlideEngineError::writerFailed("video tạm không có track");
    }
    // The stream belongs to the input context, so the pointer is good only while this VideoInput
    // lives.
    AVStream* stream() const { return input->streams[index]; }
    MediaTime length() const { return lengthOf(input.get(), stream()); }
};

} // namespace

// Goes through the same check that the renderer makes before it draws, so a music file refused
// there is refused here with the same error.
double AudioMuxer::duration(const std::string& url) {
    return MusicComposer::usableSource(url).fileDuration.seconds();
}

// Opens the file only to read its length. The renderer compares the result with
// EncodedMusic::length() to choose between the two mux() overloads.
MediaTime AudioMuxer::videoLength(const std::filesystem::path& video) {
    return VideoInput(video).length();
}

// Measures the video, encodes the music for exactly that length and hands both to the other
// overload. The output path is first touched there, so an error while composing or encoding leaves
// an existing output alone.
void AudioMuxer::mux(const std::filesystem::path& video, const MusicTrack& music,
                     const std::filesystem::path& output, const std::function<bool()>& isCancelled) {
    const MediaTime length = VideoInput(video).length();
    // The random name keeps exports running side by side out of each other's work file. The file
    // belongs to this local object and goes away with it, on a throw as well.
    const EncodedMusic encoded = EncodedMusic::encode(music, length,
                                                      std::filesystem::temp_directory_path() /
                                                          ("velmora-" + Uuid::random().string() + ".aac"),
                                                      isCancelled);
    mux(video, encoded, output, isCancelled);
}

void AudioMuxer::mux(const std::filesystem::path& video, const EncodedMusic& music,
                     const std::filesystem::path& output, const std::function<bool()>& isCancelled) {
    const std::string videoName = video.string();
    const std::string outName = output.string();
    const VideoInput in(video);
    AVStream* inStream = in.stream();
    // The packets are replayed as they are, with no trimming or padding, so music made for another
    // length cannot be fitted here. The test comes before the old output is removed.
    if (in.length() != music.length())
        throw SlideEngineError::writerFailed("nhạc đã mã hoá không khớp độ dài video: " + outName);
    const EncodedMusic::State& encoded = music.state();

    removeQuietly(output);
    media::Mp4Output out(output);
    AVStream* outVideo = out.addStream();
    ff::check(avcodec_parameters_copy(outVideo->codecpar, inStream->codecpar), "avcodec_parameters_copy",
              outName);
    // Only a proposal: libavformat may choose another time base when the header is written. The
    // loop therefore rescales to the stream's time base as it stands at that moment.
    outVideo->time_base = inStream->time_base;
    outVideo->avg_frame_rate = inStream->avg_frame_rate;

    // From here on every failure removes the output.
    struct Cleanup {
        const std::filesystem::path& path;
        bool armed = true;
        ~Cleanup() {
            if (armed) removeQuietly(path);
        }
    } cleanup{output};

    // A MediaError from reading the music packets or writing the MP4 becomes writerFailed with the
    // output's name. Cancellation and the reader error are SlideEngineErrors already and pass
    // through unchanged.
    try {
        AVStream* outAudio = out.addStream();
        outAudio->time_base = encoded.timeBase;
        ff::check(avcodec_parameters_copy(outAudio->codecpar, encoded.parameters.get()),
                  "avcodec_parameters_copy", outName);
        out.open();

        MusicPacketReader reader(encoded);
        ff::PacketPtr videoPacket = ff::allocPacket();
        ff::PacketPtr audioPacket = ff::allocPacket();
        // One packet of look-ahead per track: a have flag says the slot is full, a done flag that
        // the source has run out. The loop ends when both sources are done and both slots have
        // been written.
        bool haveVideo = false, haveAudio = false;
        bool videoDone = false, audioDone = false;
        while (!videoDone || !audioDone || haveVideo || haveAudio) {
            // Between packets, so that a cancel ends a long mux at once.
            if (isCancelled && isCancelled()) throw SlideEngineError::cancelled();
            if (!videoDone && !haveVideo) {
                const int rc = av_read_frame(in.input.get(), videoPacket.get());
                if (rc == AVERROR_EOF) {
                    videoDone = true;
                } else if (rc < 0) {
                    std::fprintf(stderr, "[media] av_read_frame (%s): %s\n", videoName.c_str(),
                                 ff::errorText(rc).c_str());
                    throw SlideEngineError::writerFailed(
                        "reader: " + MediaError({}, ff::reasonFor(rc), videoName).userText());
                } else if (videoPacket->stream_index != in.index) {
                    // Packets of other streams are dropped. The packet must be released before the
                    // next read fills it again.
                    av_packet_unref(videoPacket.get());
                    continue;
                } else {
                    haveVideo = true;
                }
            }
            if (!audioDone && !haveAudio) {
                // The first false ends the audio for good, so next() is not called again after the
                // end.
                haveAudio = reader.next(audioPacket.get());
                audioDone = !haveAudio;
            }
            // Reached only when both tracks ended with nothing pending; the loop condition then
            // stops the loop.
            if (!haveVideo && !haveAudio) continue;
            // Whichever comes first in time goes next, so the two tracks interleave.
            auto decodeTime = [](const AVPacket* p) { return p->dts != AV_NOPTS_VALUE ? p->dts : p->pts; };
            // The time bases differ, so the raw numbers cannot be compared. Video at 512 in
            // 1/15360 is 33.3 ms and audio at 1024 in 1/48000 is 21.3 ms, so the audio goes first.
            // On a tie the video does.
            const bool videoFirst =
                haveVideo &&
                (!haveAudio || av_compare_ts(decodeTime(videoPacket.get()), inStream->time_base,
                                             decodeTime(audioPacket.get()), encoded.timeBase) <= 0);
            if (videoFirst) {
                videoPacket->stream_index = outVideo->index;
                av_packet_rescale_ts(videoPacket.get(), inStream->time_base, outVideo->time_base);
                // The byte position refers to the source file and means nothing in the new one.
                videoPacket->pos = -1;
                out.write(videoPacket.get());
                haveVideo = false;
            } else {
                audioPacket->stream_index = outAudio->index;
                av_packet_rescale_ts(audioPacket.get(), encoded.timeBase, outAudio->time_base);
                out.write(audioPacket.get());
                haveAudio = false;
            }
        }
        out.finish();
    } catch (const MediaError& e) {
        throw SlideEngineError::writerFailed(e.userText(outName));
    }
    // Disarmed only once finish() has returned, so a failure while completing the file still
    // removes it.
    cleanup.armed = false;
}

} // namespace slideengine
