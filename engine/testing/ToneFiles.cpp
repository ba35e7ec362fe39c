// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/ToneFiles.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <stdexcept>
#include <vector>

#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/Mp4Output.h"
#include "engine/util/FileUrl.h"

namespace slideengine {

namespace {

// Builds two kinds of test audio from the same 440 Hz sine, one written byte by byte as a RIFF
// file, the other passed through FFmpeg's AAC encoder. Both writers first turn the file URL into a
// local path, and a URL that is not local throws before any file is created. The WAV sizes are
// computed up front, so its header is written once and never patched. The AAC path runs in a fixed
// order: configure and open the encoder, describe the stream, open the output, send frames while
// draining packets, flush, finish.
std::filesystem::path pathOf(const std::string& fileUrl) {
    const auto path = localPathFromUrl(fileUrl);
    if (!path) throw std::runtime_error("not a local file URL: " + fileUrl);
    return *path;
}

// Emits the lowest byte first whatever the host's byte order: 44100 (0xAC44) in 4 bytes becomes 44
// AC 00 00.
void putLE(std::ofstream& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((value >> (8 * i)) & 0xff));
}

} // namespace

void ToneFiles::writeWav(const std::string& fileUrl, double seconds, int sampleRate, int channels, int peak) {
    // The fraction of a frame is cut off. 0.5 s at 44100 Hz gives 22050 frames, and in stereo
    // 22050 * 2 * 2 = 88200 data bytes.
    const auto frames = static_cast<std::uint32_t>(seconds * sampleRate);
    const std::uint32_t dataBytes = frames * static_cast<std::uint32_t>(channels) * 2;
    std::ofstream out(pathOf(fileUrl), std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot create " + fileUrl);
    out.write("RIFF", 4);
    // The RIFF size counts what follows this field: 4 bytes of "WAVE", 8 + 16 of the fmt chunk and
    // 8 of the data chunk's header make 36, plus the samples.
    putLE(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    putLE(out, 16, 4);
    putLE(out, 1, 2); // PCM
    putLE(out, static_cast<std::uint32_t>(channels), 2);
    putLE(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLE(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    putLE(out, static_cast<std::uint32_t>(channels * 2), 2);
    putLE(out, 16, 2);
    out.write("data", 4);
    putLE(out, dataBytes, 4);
    // One sample holds the peak itself, so the measured level is known to the bit.
    for (std::uint32_t f = 0; f < frames; ++f) {
        const double s = std::sin(2 * std::numbers::pi * 440.0 * f / sampleRate);
        // The factor 0.99 keeps the sine from exceeding the peak set below: with a peak of 10000
        // it reaches 9900.
        auto v = static_cast<std::int16_t>(std::lround(s * peak * 0.99));
        if (f == frames / 2) v = static_cast<std::int16_t>(peak);
        for (int c = 0; c < channels; ++c)
            putLE(out, static_cast<std::uint16_t>(v), 2);
    }
    if (!out) throw std::runtime_error("cannot write " + fileUrl);
}

void ToneFiles::writeLeftToneM4a(const std::string& fileUrl, double seconds) {
    constexpr int rate = 44100;
    const std::filesystem::path path = pathOf(fileUrl);
    media::Mp4Output out(path);
    const AVCodec* aac = avcodec_find_encoder_by_name("aac");
    if (!aac) ff::fail("avcodec_find_encoder_by_name", "aac", "encoder not available");
    ff::CodecPtr enc(avcodec_alloc_context3(aac));
    if (!enc) ff::fail("avcodec_alloc_context3", "aac", ff::errorText(AVERROR(ENOMEM)));
    enc->sample_rate = rate;
    enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
    enc->bit_rate = 128000;
    enc->time_base = AVRational{1, rate};
    const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    ff::check(av_channel_layout_copy(&enc->ch_layout, &stereo), "av_channel_layout_copy", "aac");
    // Has to be set before avcodec_open2, which is when the encoder decides where its
    // configuration goes.
    if (out.needsGlobalHeader()) enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ff::check(avcodec_open2(enc.get(), aac, nullptr), "avcodec_open2", "aac");
    AVStream* stream = out.addStream();
    stream->time_base = enc->time_base;
    ff::check(avcodec_parameters_from_context(stream->codecpar, enc.get()), "avcodec_parameters_from_context",
              "aac");
    out.open();

    ff::PacketPtr packet = ff::allocPacket();
    ff::FramePtr frame = ff::allocFrame();
    auto drain = [&] {
        for (;;) {
            const int rc = avcodec_receive_packet(enc.get(), packet.get());
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
            ff::check(rc, "avcodec_receive_packet", "aac");
            // The muxer may replace the stream's time base when the header is written, so the
            // value is read here, after open(), and not assumed to be 1/44100.
            av_packet_rescale_ts(packet.get(), enc->time_base, stream->time_base);
            packet->stream_index = stream->index;
            out.write(packet.get());
        }
    };
    const auto total = static_cast<std::int64_t>(seconds * rate);
    const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
    for (std::int64_t start = 0; start < total; start += frameSize) {
        // The last frame may be short: 44100 samples in frames of 1024 are 43 full ones and one of
        // 68.
        const int n = static_cast<int>(std::min<std::int64_t>(frameSize, total - start));
        // The encoder may still hold the previous buffers, so each round drops this reference and
        // allocates new ones.
        av_frame_unref(frame.get());
        frame->format = AV_SAMPLE_FMT_FLTP;
        frame->sample_rate = rate;
        frame->nb_samples = n;
        ff::check(av_channel_layout_copy(&frame->ch_layout, &stereo), "av_channel_layout_copy", "aac");
        ff::check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer", "aac");
        auto* left = reinterpret_cast<float*>(frame->data[0]);
        auto* right = reinterpret_cast<float*>(frame->data[1]);
        for (int i = 0; i < n; ++i) {
            // The phase comes from the absolute sample position, so the tone runs on without a
            // jump between frames.
            left[i] =
                static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * 440.0 * double(start + i) / rate));
            right[i] = 0;
        }
        frame->pts = start;
        ff::check(avcodec_send_frame(enc.get(), frame.get()), "avcodec_send_frame", "aac");
        drain();
    }
    // A null frame starts the flush; the drain after it collects the packets the encoder held
    // back, which must be written before finish().
    ff::check(avcodec_send_frame(enc.get(), nullptr), "avcodec_send_frame", "aac flush");
    drain();
    out.finish();
}

} // namespace slideengine
