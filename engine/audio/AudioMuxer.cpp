// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/AudioMuxer.h"

#include <cstdio>
#include <system_error>
#include <vector>

#include "engine/SlideEngineError.h"
#include "engine/audio/ComposedAudioSource.h"
#include "engine/audio/MusicComposer.h"
#include "engine/media/detail/AudioDecoder.h"
#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/MediaInput.h"
#include "engine/media/detail/Mp4Output.h"
#include "engine/util/RemoveQuietly.h"

namespace slideengine {

namespace {

// A failure while reading the inputs, reported as the muxer's reader error.
struct ReaderFailure {
    std::string text;
};

} // namespace

double AudioMuxer::duration(const std::string& url) {
    return MusicComposer::usableSource(url).fileDuration.seconds();
}

void AudioMuxer::mux(const std::filesystem::path& video, const MusicTrack& music, const std::filesystem::path& output,
                     const std::function<bool()>& isCancelled) {
    const std::string videoName = video.string();
    const std::string outName = output.string();
    ff::InputPtr input = media::openInput(video);
    const int vi = media::firstStream(input.get(), AVMEDIA_TYPE_VIDEO);
    if (vi < 0) throw SlideEngineError::writerFailed("video tạm không có track");
    AVStream* inStream = input->streams[vi];
    // The video's length: its stream duration, else the file's.
    MediaTime length;
    if (inStream->duration != AV_NOPTS_VALUE && inStream->duration > 0)
        length = ff::toMediaTime(inStream->duration, inStream->time_base);
    else if (input->duration != AV_NOPTS_VALUE)
        length = ff::toMediaTime(input->duration, AV_TIME_BASE_Q);

    const MusicComposer::Result composed = MusicComposer::addMusic(music, length);
    ComposedAudioSource source(composed, length);

    removeQuietly(output);
    media::Mp4Output out(output);

    AVStream* outVideo = out.addStream();
    ff::check(avcodec_parameters_copy(outVideo->codecpar, inStream->codecpar), "avcodec_parameters_copy", outName);
    outVideo->time_base = inStream->time_base;
    outVideo->avg_frame_rate = inStream->avg_frame_rate;

    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    if (!aac) ff::fail("avcodec_find_encoder_by_name", "aac", "encoder not available");
    ff::CodecPtr enc(avcodec_alloc_context3(aac));
    if (!enc) ff::fail("avcodec_alloc_context3", "aac", ff::errorText(AVERROR(ENOMEM)));
    enc->sample_rate = kSampleRate;
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->bit_rate = kBitRate;
    enc->profile = FF_PROFILE_AAC_LOW;
    enc->time_base = AVRational{1, kSampleRate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    ff::check(av_channel_layout_copy(&enc->ch_layout, &stereo), "av_channel_layout_copy", "aac");
    if (out.needsGlobalHeader()) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    // From here on every failure removes the output.
    struct Cleanup {
        const std::filesystem::path& path;
        bool armed = true;
        ~Cleanup() {
            if (armed) removeQuietly(path);
        }
    } cleanup{output};

    try {
        ff::check(avcodec_open2(enc.get(), aac, nullptr), "avcodec_open2", "aac");
        AVStream* outAudio = out.addStream();
        outAudio->time_base = enc->time_base;
        ff::check(avcodec_parameters_from_context(outAudio->codecpar, enc.get()), "avcodec_parameters_from_context",
                  outName);

        out.open();

        ff::PacketPtr packet = ff::allocPacket();
        ff::PacketPtr encoded = ff::allocPacket();
        ff::FramePtr frame = ff::allocFrame();
        const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
        std::vector<float> pcm(static_cast<size_t>(frameSize) * kChannels);

        auto writeEncoded = [&] {
            for (;;) {
                const int rc = avcodec_receive_packet(enc.get(), encoded.get());
                if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
                ff::check(rc, "avcodec_receive_packet", "aac");
                av_packet_rescale_ts(encoded.get(), enc->time_base, outAudio->time_base);
                encoded->stream_index = outAudio->index;
                out.write(encoded.get());
            }
        };

        std::int64_t audioPts = 0;
        bool audioDone = false;
        bool videoDone = false;
        bool havePacket = false;
        while (!audioDone || !videoDone) {
            // Between packets, so that a cancel ends a long mux at once.
            if (isCancelled && isCancelled()) throw SlideEngineError::cancelled();
            if (!videoDone && !havePacket) {
                const int rc = av_read_frame(input.get(), packet.get());
                if (rc == AVERROR_EOF) {
                    videoDone = true;
                } else if (rc < 0) {
                    std::fprintf(stderr, "[media] av_read_frame (%s): %s\n", videoName.c_str(),
                                 ff::errorText(rc).c_str());
                    throw ReaderFailure{MediaError({}, ff::reasonFor(rc), videoName).userText()};
                } else if (packet->stream_index != vi) {
                    av_packet_unref(packet.get());
                    continue;
                } else {
                    havePacket = true;
                }
            }
            // Whichever comes first in time goes next, so the two tracks interleave.
            const bool videoFirst =
                havePacket &&
                (audioDone || av_compare_ts(packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts,
                                            inStream->time_base, audioPts, enc->time_base) <= 0);
            if (videoFirst) {
                packet->stream_index = outVideo->index;
                av_packet_rescale_ts(packet.get(), inStream->time_base, outVideo->time_base);
                packet->pos = -1;
                out.write(packet.get());
                havePacket = false;
                continue;
            }
            if (audioDone) continue;
            std::size_t got;
            try {
                got = source.read(pcm.data(), static_cast<size_t>(frameSize));
            } catch (const MediaError& e) {
                throw ReaderFailure{e.userText(composed.track.source.string())};
            }
            if (got == 0) {
                ff::check(avcodec_send_frame(enc.get(), nullptr), "avcodec_send_frame", "aac flush");
                writeEncoded();
                audioDone = true;
                continue;
            }
            av_frame_unref(frame.get());
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->sample_rate = kSampleRate;
            frame->nb_samples = static_cast<int>(got);
            ff::check(av_channel_layout_copy(&frame->ch_layout, &stereo), "av_channel_layout_copy", "aac");
            ff::check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer", "aac");
            auto* left = reinterpret_cast<float*>(frame->data[0]);
            auto* right = reinterpret_cast<float*>(frame->data[1]);
            for (std::size_t i = 0; i < got; ++i) {
                left[i] = pcm[i * 2];
                right[i] = pcm[i * 2 + 1];
            }
            frame->pts = audioPts;
            audioPts += static_cast<std::int64_t>(got);
            ff::check(avcodec_send_frame(enc.get(), frame.get()), "avcodec_send_frame", "aac");
            writeEncoded();
        }
        out.finish();
    } catch (const ReaderFailure& e) {
        throw SlideEngineError::writerFailed("reader: " + e.text);
    } catch (const MediaError& e) {
        throw SlideEngineError::writerFailed(e.userText(outName));
    }
    cleanup.armed = false;
}

} // namespace slideengine
