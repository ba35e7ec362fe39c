// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/AudioDecoder.h"

#include <algorithm>
#include <cstring>

#include "engine/media/detail/MediaInput.h"

namespace slideengine {

// Turns one audio stream into 48 kHz stereo floats through a chain of demuxer, decoder, resampler
// and m_buffer. read() empties the buffer and calls refill() when it runs dry; refill() pulls
// frames from the decoder, feeding it packets as needed, and resample() appends the result.
// rewind() and seek() must reset every stage together, since each can hold samples from the old
// position. Without an audio stream the constructor returns early and leaves codec and resampler
// null, so the public methods that use them test hasAudio() first.
AudioDecoder::AudioDecoder(const std::filesystem::path& path) : m_path(path) {
    m_input = media::openInput(path);
    const std::string where = path.string();
    if (m_input->duration != AV_NOPTS_VALUE && m_input->duration > 0)
        m_fileDuration = ff::toMediaTime(m_input->duration, AV_TIME_BASE_Q);
    m_streamIndex = media::firstStream(m_input.get(), AVMEDIA_TYPE_AUDIO);
    if (m_streamIndex < 0) return;
    const AVStream* st = m_input->streams[m_streamIndex];
    const std::int64_t startTs = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    m_start = ff::toMediaTime(startTs, st->time_base);
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        m_length = ff::toMediaTime(st->duration, st->time_base);
    else
        m_length = m_fileDuration;

    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    // The path is passed as the error's file too. Errors raised by check() leave file() empty, so
    // their user text depends on fallbackFile.
    if (!codec)
        ff::fail("avcodec_find_decoder", where, "no decoder for this audio", FailureReason::unsupportedFormat, where);
    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec) ff::fail("avcodec_alloc_context3", where, ff::errorText(AVERROR(ENOMEM)));
    ff::check(avcodec_parameters_to_context(m_codec.get(), st->codecpar), "avcodec_parameters_to_context", where);
    // Gives the decoder the unit of the packet timestamps, which it needs to correct a frame's
    // time when it trims samples from the front.
    m_codec->pkt_timebase = st->time_base;
    ff::check(avcodec_open2(m_codec.get(), codec, nullptr), "avcodec_open2", where);
    m_packet = ff::allocPacket();
    m_frame = ff::allocFrame();
    // Needs the opened codec, whose sample format, rate and channel layout it reads.
    resetResampler();
}

AudioDecoder::~AudioDecoder() = default;

// Builds a new resampler instead of reusing the old one, so samples still held inside the old one
// are dropped with it.
void AudioDecoder::resetResampler() {
    const std::string where = m_path.string();
    AVChannelLayout in{};
    if (m_codec->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
        ff::check(av_channel_layout_copy(&in, &m_codec->ch_layout), "av_channel_layout_copy", where);
    else
        av_channel_layout_default(&in, std::max(1, m_codec->ch_layout.nb_channels));
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    SwrContext* raw = nullptr;
    const int rc = swr_alloc_set_opts2(&raw, &out, AV_SAMPLE_FMT_FLT, kSampleRate, &in, m_codec->sample_fmt,
                                       m_codec->sample_rate, 0, nullptr);
    // Read before the layout is uninitialised below. rc is checked only after that, so the layout
    // is released on failure as well.
    const bool mono = in.nb_channels == 1;
    av_channel_layout_uninit(&in);
    ff::check(rc, "swr_alloc_set_opts2", where);
    // Ownership is taken before the next calls, which may throw.
    m_swr.reset(raw);
    // Mono plays the same on both sides at its own level.
    if (mono) ff::check(av_opt_set_double(raw, "center_mix_level", 1.0, 0), "av_opt_set_double", where);
    ff::check(swr_init(raw), "swr_init", where);
    m_resamplerFlushed = false;
}

void AudioDecoder::rewind() {
    if (!hasAudio()) return;
    const AVStream* st = m_input->streams[m_streamIndex];
    const std::int64_t ts = st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
    ff::check(av_seek_frame(m_input.get(), m_streamIndex, ts, AVSEEK_FLAG_BACKWARD), "av_seek_frame", m_path.string());
    // Drops frames from the old position and also takes a fully drained decoder out of its end
    // state, so it accepts packets again.
    avcodec_flush_buffers(m_codec.get());
    resetResampler();
    m_buffer.clear();
    m_bufferPos = 0;
    m_discard = 0;
    m_seekTarget.reset();
    m_inputDone = m_decoderDone = false;
}

void AudioDecoder::seek(MediaTime fromStart) {
    // Clears all stages first, so a zero or negative time simply leaves the decoder at the
    // beginning.
    rewind();
    if (!hasAudio() || fromStart <= MediaTime()) return;
    const AVStream* st = m_input->streams[m_streamIndex];
    // Packet timestamps count on the stream's own timeline: with a start of 0.025 s, a seek to 10
    // s aims at 10.025 s.
    const MediaTime target = m_start + fromStart;
    const std::int64_t ts = av_rescale_q(target.value, AVRational{1, target.timescale}, st->time_base);
    // BACKWARD asks for a point at or before the target; surplus samples can be dropped
    // afterwards, missing ones could not be recovered.
    ff::check(av_seek_frame(m_input.get(), m_streamIndex, ts, AVSEEK_FLAG_BACKWARD), "av_seek_frame", m_path.string());
    avcodec_flush_buffers(m_codec.get());
    // The first decoded frame says where decoding resumed; read() drops up to the target.
    m_seekTarget = target;
}

// Runs until one frame or the resampler's tail has gone through resample(); false means the end.
// True does not promise new samples, so read() checks the buffer again.
bool AudioDecoder::refill() {
    const std::string where = m_path.string();
    for (;;) {
        int rc = avcodec_receive_frame(m_codec.get(), m_frame.get());
        if (rc == 0) {
            if (m_seekTarget) {
                const AVStream* st = m_input->streams[m_streamIndex];
                const std::int64_t pts = m_frame->best_effort_timestamp;
                if (pts != AV_NOPTS_VALUE) {
                    const MediaTime at = ff::toMediaTime(pts, st->time_base);
                    // Counted in output frames: a target of 10.000 s and a first frame at 9.980 s
                    // give 0.020 x 48000 = 960 to drop. A frame after the target drops nothing.
                    m_discard = std::max<std::int64_t>(0, (*m_seekTarget - at).convertedTo(kSampleRate).value);
                }
                // Cleared even without a timestamp, since only the first frame after a seek can
                // tell where decoding resumed; playback then starts at that frame.
                m_seekTarget.reset();
            }
            resample(m_frame.get());
            av_frame_unref(m_frame.get());
            return true;
        }
        if (rc == AVERROR_EOF) {
            m_decoderDone = true;
            // The resampler still holds a few samples when the decoder ends. They are drained once
            // and reported as data; the next call returns false.
            if (!m_resamplerFlushed) {
                m_resamplerFlushed = true;
                resample(nullptr);
                return true;
            }
            return false;
        }
        if (rc != AVERROR(EAGAIN)) ff::check(rc, "avcodec_receive_frame", where);
        if (m_inputDone) {
            // A null packet starts draining. From then on the decoder returns its remaining frames
            // and then EOF, not EAGAIN, so this is sent once per pass through the stream.
            ff::check(avcodec_send_packet(m_codec.get(), nullptr), "avcodec_send_packet", where);
            continue;
        }
        rc = av_read_frame(m_input.get(), m_packet.get());
        if (rc == AVERROR_EOF) {
            m_inputDone = true;
            continue;
        }
        ff::check(rc, "av_read_frame", where);
        if (m_packet->stream_index == m_streamIndex) {
            rc = avcodec_send_packet(m_codec.get(), m_packet.get());
            // Released before rc is examined, so a throw does not leave the packet's data held.
            av_packet_unref(m_packet.get());
            // A damaged packet is skipped, as players do; other failures end reading.
            if (rc < 0 && rc != AVERROR_INVALIDDATA) ff::check(rc, "avcodec_send_packet", where);
        } else {
            av_packet_unref(m_packet.get());
        }
    }
}

void AudioDecoder::resample(const AVFrame* frame) {
    const int inSamples = frame ? frame->nb_samples : 0;
    // An upper bound that includes samples still inside the resampler; a null frame adds no input
    // and drains them.
    const int outMax = swr_get_out_samples(m_swr.get(), inSamples);
    if (outMax <= 0) return;
    // Removes what read() has consumed before appending, so the buffer does not grow with the
    // length of the file.
    if (m_bufferPos > 0) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_bufferPos));
        m_bufferPos = 0;
    }
    const std::size_t old = m_buffer.size();
    m_buffer.resize(old + static_cast<std::size_t>(outMax) * kChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(m_buffer.data() + old);
    const int got = ff::check(swr_convert(m_swr.get(), &out, outMax,
                                          frame ? const_cast<const std::uint8_t**>(frame->extended_data) : nullptr,
                                          inSamples),
                              "swr_convert", m_path.string());
    // Cuts the buffer back from the bound to what was really written; otherwise stale zeros would
    // be heard as gaps. A 1024-sample frame at 44100 Hz yields about 1115 frames.
    m_buffer.resize(old + static_cast<std::size_t>(got) * kChannels);
}

// interleaved must have room for frames x 2 floats. The loop either drops, copies or refills on
// each pass.
std::size_t AudioDecoder::read(float* interleaved, std::size_t frames) {
    if (!hasAudio()) return 0;
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t available = (m_buffer.size() - m_bufferPos) / kChannels;
        if (available == 0) {
            if (!refill()) break;
            continue;
        }
        // Dropping comes before copying and may span several refills: 960 to drop with 400
        // available each time goes 400, 400, 160.
        if (m_discard > 0) {
            const std::size_t drop = std::min<std::size_t>(available, static_cast<std::size_t>(m_discard));
            m_bufferPos += drop * kChannels;
            m_discard -= static_cast<std::int64_t>(drop);
            continue;
        }
        const std::size_t n = std::min(available, frames - done);
        std::memcpy(interleaved + done * kChannels, m_buffer.data() + m_bufferPos, n * kChannels * sizeof(float));
        m_bufferPos += n * kChannels;
        done += n;
    }
    return done;
}

} // namespace slideengine
