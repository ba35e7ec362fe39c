// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/VideoQuality.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/MediaInput.h"

namespace slideengine::VideoQuality {

namespace {

// Decodes a video and adds up the squared differences of its samples from reference planes, plane
// by plane, then turns the mean into decibels. Packets go to the decoder one at a time and each
// send is followed by taking all frames that are ready, so the running sums and the frame counter
// advance in output order. That counter is also the index passed to the reference callback. After
// the last packet a flush brings out the delayed frames, and only then are the totals judged.
std::uint64_t squaredError(const std::uint8_t* a, int aStride, const std::uint8_t* b, int bStride, int width,
                           int height) {
    std::uint64_t sum = 0;
    for (int y = 0; y < height; ++y) {
        // The offset is computed in ptrdiff_t, so large or negative strides work. Strides may
        // exceed the width; padding bytes are not compared.
        const std::uint8_t* p = a + static_cast<std::ptrdiff_t>(y) * aStride;
        const std::uint8_t* q = b + static_cast<std::ptrdiff_t>(y) * bStride;
        std::uint32_t row = 0; // at most 65025 per sample: no overflow below 66 000 samples a row
        for (int x = 0; x < width; ++x) {
            const int d = int(p[x]) - int(q[x]);
            row += static_cast<std::uint32_t>(d * d);
        }
        sum += row;
    }
    return sum;
}

} // namespace

double ycbcrPsnr(const std::filesystem::path& file, std::int64_t expectedFrames,
                 const std::function<YCbCrPlanes(std::int64_t)>& reference) {
    const std::string name = file.string();
    ff::InputPtr input = media::openInput(file);
    const int index = media::firstStream(input.get(), AVMEDIA_TYPE_VIDEO);
    if (index < 0) ff::fail("ycbcrPsnr", name, "no video stream");
    const AVStream* stream = input->streams[index];
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) ff::fail("avcodec_find_decoder", name, "no decoder for this video");
    ff::CodecPtr decoder(avcodec_alloc_context3(codec));
    if (!decoder) ff::fail("avcodec_alloc_context3", name, ff::errorText(AVERROR(ENOMEM)));
    ff::check(avcodec_parameters_to_context(decoder.get(), stream->codecpar), "avcodec_parameters_to_context",
              name);
    decoder->pkt_timebase = stream->time_base;
    // Zero lets FFmpeg choose the number of threads. Threaded decoding can delay frames, which the
    // flush at the end recovers.
    decoder->thread_count = 0;
    ff::check(avcodec_open2(decoder.get(), codec, nullptr), "avcodec_open2", name);

    ff::PacketPtr packet = ff::allocPacket();
    ff::FramePtr frame = ff::allocFrame();
    std::uint64_t sum = 0;
    std::uint64_t samples = 0;
    std::int64_t decoded = 0;
    // Takes every frame the decoder has ready; false once it has given its last.
    auto take = [&]() -> bool {
        for (;;) {
            const int rc = avcodec_receive_frame(decoder.get(), frame.get());
            if (rc == AVERROR(EAGAIN)) return true;
            if (rc == AVERROR_EOF) return false;
            ff::check(rc, "avcodec_receive_frame", name);
            // Tested before the callback runs, so reference() only sees indexes from 0 to
            // expectedFrames - 1.
            if (decoded >= expectedFrames)
                ff::fail("ycbcrPsnr", name,
                         "more frames than the " + std::to_string(expectedFrames) + " expected");
            // Even sides make each chroma plane exactly w / 2 by h / 2, which the sums and the
            // sample count below rely on.
            if (frame->format != AV_PIX_FMT_YUV420P || frame->width % 2 || frame->height % 2)
                ff::fail("ycbcrPsnr", name,
                         "frame " + std::to_string(decoded) + " is not even-sized yuv420p");
            const YCbCrPlanes ref = reference(decoded);
            const int w = frame->width, h = frame->height;
            sum += squaredError(frame->data[0], frame->linesize[0], ref.y, ref.yStride, w, h);
            sum += squaredError(frame->data[1], frame->linesize[1], ref.cb, ref.cbStride, w / 2, h / 2);
            sum += squaredError(frame->data[2], frame->linesize[2], ref.cr, ref.crStride, w / 2, h / 2);
            // Luma plus two quarter-size chroma planes: 1920 x 1080 gives 2073600 * 3 / 2 =
            // 3110400 samples.
            samples += static_cast<std::uint64_t>(w) * h * 3 / 2;
            ++decoded;
            av_frame_unref(frame.get());
        }
    };
    for (;;) {
        const int rc = av_read_frame(input.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        ff::check(rc, "av_read_frame", name);
        if (packet->stream_index == index)
            ff::check(avcodec_send_packet(decoder.get(), packet.get()), "avcodec_send_packet", name);
        av_packet_unref(packet.get());
        take();
    }
    ff::check(avcodec_send_packet(decoder.get(), nullptr), "avcodec_send_packet", name + " (flush)");
    // Once flushed, the decoder must report its end; a request for more input here means that it
    // did not drain.
    if (take()) ff::fail("ycbcrPsnr", name, "the decoder did not finish after the flush");
    if (decoded != expectedFrames)
        ff::fail("ycbcrPsnr", name,
                 std::to_string(decoded) + " frames decoded, " + std::to_string(expectedFrames) +
                     " expected");
    // Must come before the test for a zero sum: with zero frames expected and decoded, the sum is
    // also 0 and would count as a perfect match.
    if (samples == 0) ff::fail("ycbcrPsnr", name, "nothing decoded");
    if (sum == 0) return std::numeric_limits<double>::infinity();
    const double mse = static_cast<double>(sum) / static_cast<double>(samples);
    // A mean squared error of 1 gives 10 * log10(65025), about 48.1 dB.
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

} // namespace slideengine::VideoQuality
