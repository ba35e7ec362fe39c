// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/VideoEncoder.h"

#include <algorithm>
#include <thread>

namespace slideengine {

namespace {

int cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

} // namespace

const char* VideoEncoder::defaultPreset(bool hevc) { return hevc ? "ultrafast" : "superfast"; }

VideoEncoder::VideoEncoder(const std::filesystem::path& path, const VideoEncoderConfig& config)
    : m_path(path), m_config(config), m_output(path) {
    const std::string where = path.string();
    const char* encoderName = config.hevc ? "libx265" : "libx264";
    const AVCodec* codec = avcodec_find_encoder_by_name(encoderName);
    if (!codec) ff::fail("avcodec_find_encoder_by_name", encoderName, "encoder not available");

    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec) ff::fail("avcodec_alloc_context3", encoderName, ff::errorText(AVERROR(ENOMEM)));
    AVCodecContext* c = m_codec.get();
    c->width = config.width;
    c->height = config.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->time_base = AVRational{1, config.fps};
    c->framerate = AVRational{config.fps, 1};
    c->bit_rate = config.bitRate;
    c->gop_size = config.keyFrameInterval;
    c->color_primaries = AVCOL_PRI_BT709;
    c->color_trc = AVCOL_TRC_BT709;
    c->colorspace = AVCOL_SPC_BT709;
    c->color_range = AVCOL_RANGE_MPEG;
    c->sample_aspect_ratio = AVRational{1, 1};
    if (m_output.needsGlobalHeader()) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    const int threads = config.threads > 0 ? config.threads : cores();
    ff::Dictionary options;
    options.set("preset", config.preset.empty() ? defaultPreset(config.hevc) : config.preset);
    if (config.hevc) {
        options.set("profile", "main");
        // pools keeps x265 on the cores it is given; closed GOPs make every
        // interval's first frame an IDR, a sync sample in the MP4.
        options.set("x265-params", "pools=" + std::to_string(threads) + ":open-gop=0:log-level=error");
    } else {
        options.set("profile", "high");
        c->thread_count = config.threads > 0 ? config.threads : 0;
    }
    ff::check(avcodec_open2(c, codec, options.get()), "avcodec_open2", encoderName);
    if (const std::string left = options.leftovers(); !left.empty())
        ff::fail("avcodec_open2", encoderName, "options not recognised: " + left);

    m_stream = m_output.addStream();
    m_stream->time_base = c->time_base;
    m_stream->avg_frame_rate = c->framerate;
    ff::check(avcodec_parameters_from_context(m_stream->codecpar, c), "avcodec_parameters_from_context", where);
    if (config.hevc) m_stream->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');

    m_output.open();
    m_packet = ff::allocPacket();
}

VideoEncoder::~VideoEncoder() = default;

ff::FramePtr VideoEncoder::makeFrame() const {
    ff::FramePtr frame = ff::allocFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = m_config.width;
    frame->height = m_config.height;
    frame->color_primaries = AVCOL_PRI_BT709;
    frame->color_trc = AVCOL_TRC_BT709;
    frame->colorspace = AVCOL_SPC_BT709;
    frame->color_range = AVCOL_RANGE_MPEG;
    ff::check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer", "video frame");
    return frame;
}

void VideoEncoder::encode(AVFrame* frame, std::int64_t index) {
    frame->pts = index;
    ff::check(avcodec_send_frame(m_codec.get(), frame), "avcodec_send_frame", "frame " + std::to_string(index));
    drain();
}

void VideoEncoder::drain() {
    for (;;) {
        const int rc = avcodec_receive_packet(m_codec.get(), m_packet.get());
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        ff::check(rc, "avcodec_receive_packet", m_path.string());
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        m_output.write(m_packet.get());
    }
}

void VideoEncoder::finish() {
    ff::check(avcodec_send_frame(m_codec.get(), nullptr), "avcodec_send_frame", "flush");
    drain();
    m_output.finish();
}

} // namespace slideengine
