// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/Waveform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "engine/SlideEngineError.h"
#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/MediaInput.h"

namespace slideengine {

namespace {

// The first audio stream of a file decoded to interleaved signed 16-bit PCM at
// a chosen rate and channel count, handed over one decoded buffer at a time.
class PcmReader {
  public:
    // Opens the file and picks the stream, but no decoder yet: parameters and durationSeconds can
    // be asked before read does the costly work.
    PcmReader(const std::string& url) : m_url(url) {
        const std::filesystem::path path = media::pathFromUrl(url);
        m_where = path.string();
        m_input = media::openInput(path);
        m_stream = media::firstStream(m_input.get(), AVMEDIA_TYPE_AUDIO);
        // After this check m_stream is a valid index, which the other methods use without testing
        // it again.
        if (m_stream < 0) throw SlideEngineError::noAudioTrack(url);
    }

    const AVCodecParameters& parameters() const { return *m_input->streams[m_stream]->codecpar; }

    // Seconds, or NaN when the file declares no duration.
    double durationSeconds() const {
        // The container's duration comes first, counted in AV_TIME_BASE units. The stream's own is
        // the fallback, in ticks of its time base: 96000 ticks of 1/48000 s are 2 s.
        if (m_input->duration != AV_NOPTS_VALUE) return static_cast<double>(m_input->duration) / AV_TIME_BASE;
        const AVStream* s = m_input->streams[m_stream];
        if (s->duration != AV_NOPTS_VALUE) return static_cast<double>(s->duration) * av_q2d(s->time_base);
        return std::numeric_limits<double>::quiet_NaN();
    }

    // Decodes everything, calling sink(samples, frames) for each buffer that
    // gives at least one frame. Buffers without data are skipped.
    template <typename Sink>
    void read(int rate, int channels, const std::function<bool()>& isCancelled, Sink&& sink) {
        // Nothing seeks back to the start, so one reader serves one pass over the file.
        openDecoder(rate, channels);
        ff::PacketPtr packet = ff::allocPacket();
        ff::FramePtr frame = ff::allocFrame();
        for (;;) {
            const int rc = av_read_frame(m_input.get(), packet.get());
            if (rc == AVERROR_EOF) break;
            ff::check(rc, "av_read_frame", m_where);
            if (packet->stream_index == m_stream) {
                const int sent = avcodec_send_packet(m_codec.get(), packet.get());
                // A damaged packet is skipped, as a player would; anything else fails the read.
                if (sent != AVERROR_INVALIDDATA) ff::check(sent, "avcodec_send_packet", m_where);
            }
            // av_read_frame overwrites the packet without releasing what it held, so each one is
            // released here, including packets of other streams.
            av_packet_unref(packet.get());
            // Taking out all finished frames now leaves the decoder ready for the next packet;
            // with its output full, avcodec_send_packet would answer EAGAIN.
            receive(frame.get(), channels, isCancelled, sink);
        }
        // A null packet tells the decoder that the input has ended. It then gives out the frames
        // it was holding back, which would otherwise be missing from the end of the music.
        ff::check(avcodec_send_packet(m_codec.get(), nullptr), "avcodec_send_packet", m_where);
        receive(frame.get(), channels, isCancelled, sink);
        // What the resampler still holds.
        convert(nullptr, 0, channels, sink);
    }

  private:
    // The decoder is opened before the resampler is set up, because the resampler's input settings
    // (sample format, rate, channel layout) are taken from the opened decoder.
    void openDecoder(int rate, int channels) {
        const AVCodecParameters& par = parameters();
        const AVCodec* codec = avcodec_find_decoder(par.codec_id);
        if (!codec)
            ff::fail("avcodec_find_decoder", m_where, "no decoder for this audio", FailureReason::unsupportedFormat,
                     m_where);
        m_codec.reset(avcodec_alloc_context3(codec));
        if (!m_codec) ff::fail("avcodec_alloc_context3", m_where, "out of memory");
        ff::check(avcodec_parameters_to_context(m_codec.get(), &par), "avcodec_parameters_to_context",
                  m_where);
        ff::check(avcodec_open2(m_codec.get(), codec, nullptr), "avcodec_open2", m_where);

        AVChannelLayout inLayout{};
        // Some files give a channel count without saying which speakers the channels belong to.
        // The default layout for that count is used then, such as stereo for 2; a count of 0 is
        // taken as mono.
        if (m_codec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || m_codec->ch_layout.nb_channels <= 0)
            av_channel_layout_default(&inLayout, std::max(m_codec->ch_layout.nb_channels, 1));
        else
            ff::check(av_channel_layout_copy(&inLayout, &m_codec->ch_layout), "av_channel_layout_copy",
                      m_where);
        AVChannelLayout outLayout{};
        av_channel_layout_default(&outLayout, channels);
        SwrContext* raw = nullptr;
        const int rc = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, rate, &inLayout,
                                           m_codec->sample_fmt, m_codec->sample_rate, 0, nullptr);
        // swr_alloc_set_opts2 keeps its own copies of the layouts. Both are released, and raw gets
        // its owner, before rc is checked, so a throw there leaks nothing.
        av_channel_layout_uninit(&inLayout);
        av_channel_layout_uninit(&outLayout);
        m_swr.reset(raw);
        ff::check(rc, "swr_alloc_set_opts2", m_where);
        ff::check(swr_init(m_swr.get()), "swr_init", m_where);
    }

    template <typename Sink>
    void receive(AVFrame* frame, int channels, const std::function<bool()>& isCancelled, Sink& sink) {
        for (;;) {
            const int rc = avcodec_receive_frame(m_codec.get(), frame);
            // EAGAIN means the decoder needs another packet, AVERROR_EOF that it is fully drained.
            // Either way there is nothing more to take for now.
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            ff::check(rc, "avcodec_receive_frame", m_where);
            // An empty function means the read cannot be cancelled; peaks passes one.
            if (isCancelled && isCancelled()) throw SlideEngineError::cancelled();
            if (frame->nb_samples > 0)
                convert(const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples, channels,
                        sink);
            av_frame_unref(frame);
        }
    }

    // Resamples one buffer and hands it to sink. The samples lie in m_scratch and are overwritten
    // by the next call, so sink must use them at once. Null data with 0 samples drains the
    // resampler.
    template <typename Sink> void convert(const std::uint8_t** data, int samples, int channels, Sink& sink) {
        // An upper bound in frames per channel that includes samples still held from earlier
        // calls. The real number can be lower, so sink is given the count returned by swr_convert.
        const int capacity = swr_get_out_samples(m_swr.get(), samples);
        if (capacity <= 0) return;
        // One scratch area per call, grown when too small, never shrunk.
        const auto needed = static_cast<size_t>(capacity) * channels;
        if (m_scratch.size() < needed) m_scratch.resize(needed);
        std::uint8_t* out = reinterpret_cast<std::uint8_t*>(m_scratch.data());
        const int frames =
            ff::check(swr_convert(m_swr.get(), &out, capacity, data, samples), "swr_convert", m_where);
        // The resampler may keep all of a short input for later and return 0 frames.
        if (frames > 0) sink(m_scratch.data(), static_cast<std::int64_t>(frames));
    }

    std::string m_url;
    // The path as text, passed along with each FFmpeg check as the place of the error.
    std::string m_where;
    ff::InputPtr m_input;
    int m_stream = -1;
    ff::CodecPtr m_codec;
    ff::SwrPtr m_swr;
    std::vector<std::int16_t> m_scratch;
};

// Unless the duration is positive and finite there is nothing to draw.
double requirePositiveDuration(const PcmReader& reader, const std::string& url) {
    const double d = reader.durationSeconds();
    // Written as !(d > 0) so that NaN, the value for an undeclared duration, is rejected too:
    // every comparison with NaN is false.
    if (!(d > 0) || !std::isfinite(d)) throw SlideEngineError::noAudioTrack(url);
    return d;
}

} // namespace

std::vector<float> Waveform::peaks(const std::string& url, std::int64_t count) {
    constexpr int kRate = 8000;
    PcmReader reader(url);
    const double d = requirePositiveDuration(reader, url);
    const std::int64_t n = std::max<std::int64_t>(count, 1);
    const auto expected = static_cast<std::int64_t>(d * kRate);
    // Bins are sized from the declared duration, so one pass is enough. For 10 s and 300 bins,
    // 80000 / 300 gives 266 samples per bin. With more bins than samples the size is 1 and the
    // bins at the end stay 0.
    const std::int64_t perBin = std::max<std::int64_t>(expected / n, 1);
    std::vector<float> bins(static_cast<size_t>(n), 0.0f);
    std::int64_t i = 0;
    reader.read(kRate, 1, {}, [&](const std::int16_t* samples, std::int64_t frames) {
        for (std::int64_t k = 0; k < frames; ++k, ++i) {
            // The division above rounds down, so samples are left over (200 in that example), and
            // a file may run longer than it declares. The limit puts them all in the last bin
            // instead of past the end.
            const std::int64_t bin = std::min(i / perBin, n - 1);
            // Widened to int because -32768 has no positive counterpart in 16 bits; as int it
            // becomes 32768 and gives exactly 1.
            const float value = static_cast<float>(std::abs(static_cast<int>(samples[k]))) / 32768.0f;
            bins[static_cast<size_t>(bin)] = std::max(bins[static_cast<size_t>(bin)], value);
        }
    });
    const float peak = *std::max_element(bins.begin(), bins.end());
    // The lower limit prevents a division by zero for silence and keeps near-silence small: a
    // loudest sample of 16, about 0.0005, ends near 0.49 rather than 1.
    const float divisor = peak > 0.001f ? peak : 0.001f;
    for (float& b : bins)
        b /= divisor;
    return bins;
}

Waveform::Detail Waveform::detail(const std::string& url, std::int64_t count,
                                  const std::function<bool()>& isCancelled) {
    PcmReader reader(url);
    const AVCodecParameters& par = reader.parameters();
    const double fileRate = par.sample_rate;
    const int fileChannels = par.ch_layout.nb_channels;
    // bits_per_coded_sample is no depth for compressed audio: the MP4 sample entry of an
    // AAC track says 16. Only a stated raw depth (FLAC) or a PCM codec's own size counts.
    const int pcmBits = av_get_exact_bits_per_sample(par.codec_id);
    const std::int64_t bitDepth =
        par.bits_per_raw_sample > 0 ? par.bits_per_raw_sample : std::max(pcmBits, 0);
    const double d = requirePositiveDuration(reader, url);
    if (!(fileRate > 0)) throw SlideEngineError::noAudioTrack(url);

    // The limits apply to decoding only. A 384000 Hz file is read at 192000 Hz, while sampleRate
    // below still reports 384000.
    const int rate = static_cast<int>(std::clamp(fileRate, 8000.0, 192000.0));
    const int k = fileChannels == 1 ? 1 : 2;
    const auto expected = static_cast<std::int64_t>(d * rate);
    const std::int64_t n = std::max<std::int64_t>(count, 1);
    const std::int64_t perBin = std::max<std::int64_t>(expected / n, 1);
    // Absolute sample values reach 32768, one more than 16 signed bits can hold.
    std::vector<std::vector<std::int32_t>> peaks(k, std::vector<std::int32_t>(static_cast<size_t>(n), 0));
    std::int64_t j = 0;
    reader.read(rate, k, isCancelled, [&](const std::int16_t* samples, std::int64_t frames) {
        for (int c = 0; c < k; ++c) {
            std::vector<std::int32_t>& list = peaks[c];
            for (std::int64_t f = 0; f < frames; ++f) {
                // j counts the frames of earlier buffers, so j + f is the position in the whole
                // file. j moves on only after both channels are done, which keeps their bins
                // aligned.
                const auto bin = static_cast<size_t>(std::min((j + f) / perBin, n - 1));
                // The channels are interleaved: in stereo, frame 3 of the second channel is
                // samples[7].
                const std::int32_t value = std::abs(static_cast<std::int32_t>(samples[f * k + c]));
                list[bin] = std::max(list[bin], value);
            }
        }
        j += frames;
    });

    Detail detail;
    std::int32_t loudest = 0;
    for (const auto& list : peaks) {
        const std::int32_t m = *std::max_element(list.begin(), list.end());
        loudest = std::max(loudest, m);
        // Silence counts as 1, since the logarithm of 0 is minus infinity; it reads about -90.3
        // dB. A peak of 16384 gives about -6 dB, one of 32768 gives 0.
        detail.peakDB.push_back(20.0 * std::log10(static_cast<double>(std::max(m, 1)) / 32768.0));
    }
    // One divisor for all channels keeps their relative levels.
    const double divisor = loudest >= 1 ? loudest : 1;
    // With channel peaks of 16384 and 8192 the envelopes reach 1 and 0.5.
    for (const auto& list : peaks) {
        std::vector<float>& out = detail.channels.emplace_back();
        out.reserve(list.size());
        for (std::int32_t v : list)
            out.push_back(static_cast<float>(v / divisor));
    }
    detail.sampleRate = fileRate;
    detail.bitDepth = bitDepth;
    return detail;
}

} // namespace slideengine
