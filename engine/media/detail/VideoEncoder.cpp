// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/VideoEncoder.h"

#include <algorithm>
#include <thread>

namespace slideengine {

namespace {

// Turns numbered YUV frames into the packets of one MP4 video stream. The constructor checks the
// settings, opens the codec, copies its parameters to the stream and only then opens the output,
// so refused settings throw before the file is created. After that, encode() sends one frame and
// drains the packets that are ready, and finish() flushes the codec before the trailer is written.
// One packet object is reused throughout.
int cores() {
    // hardware_concurrency() may return 0 when the count is unknown, so at least 1 is reported.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

struct Colour {
    AVColorPrimaries primaries;
    AVColorTransferCharacteristic transfer;
    AVColorSpace matrix;
};

Colour colourOf(const VideoSettings& s) {
    const int primaries = av_color_primaries_from_name(s.colorPrimaries.c_str());
    const int transfer = av_color_transfer_from_name(s.transferFunction.c_str());
    const int matrix = av_color_space_from_name(s.yCbCrMatrix.c_str());
    // The lookups return a negative error code for an unknown name. They are tested together so
    // that the message shows the whole triple.
    if (primaries < 0 || transfer < 0 || matrix < 0)
        ff::fail("video settings", s.encoder,
                 "unknown colour tags: " + s.colorPrimaries + "/" + s.transferFunction + "/" + s.yCbCrMatrix);
    return {static_cast<AVColorPrimaries>(primaries), static_cast<AVColorTransferCharacteristic>(transfer),
            static_cast<AVColorSpace>(matrix)};
}

} // namespace

VideoEncoder::VideoEncoder(const std::filesystem::path& path, const VideoSettings& settings)
    : m_path(path), m_settings(settings), m_output(path) {
    const VideoSettings& s = m_settings;
    const std::string where = path.string();
    const char* name = s.encoder.c_str();
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) ff::fail("avcodec_find_encoder_by_name", s.encoder, "encoder not available");
    const bool hevc = codec->id == AV_CODEC_ID_HEVC;
    // The encoder found by name must also produce the codec the settings declare: "h264" paired
    // with an HEVC encoder stops here.
    if (!(s.codec == "h264" && codec->id == AV_CODEC_ID_H264) && !(s.codec == "hevc" && hevc))
        ff::fail("video settings", s.encoder, "not an encoder of " + s.codec);
    // MKTAG below reads characters 0 to 3 of the tag.
    if (s.codecTag.size() != 4)
        ff::fail("video settings", s.encoder, "codec tag is not four characters: " + s.codecTag);
    if (s.entropyMode && hevc && *s.entropyMode != "cabac")
        ff::fail("video settings", s.encoder, "HEVC has no entropy mode but CABAC: " + *s.entropyMode);
    // A rate of 0 would make the time base 1/0, and the upper limits keep the casts to int below
    // in range.
    if (s.expectedFrameRate <= 0 || s.expectedFrameRate > 1000 || s.maxKeyFrameInterval <= 0 ||
        s.maxKeyFrameInterval > 1'000'000)
        ff::fail("video settings", s.encoder, "frame rate or key-frame interval out of range");
    const Colour colour = colourOf(s);

    m_codec.reset(avcodec_alloc_context3(codec));
    if (!m_codec) ff::fail("avcodec_alloc_context3", s.encoder, ff::errorText(AVERROR(ENOMEM)));
    AVCodecContext* c = m_codec.get();
    const int fps = static_cast<int>(s.expectedFrameRate);
    c->width = s.width;
    c->height = s.height;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one frame, so the index given to encode() serves directly as pts: at 30 fps,
    // index 45 is shown at 1.5 s.
    c->time_base = AVRational{1, fps};
    c->framerate = AVRational{fps, 1};
    c->bit_rate = s.averageBitRate;
    c->gop_size = static_cast<int>(s.maxKeyFrameInterval);
    c->color_primaries = colour.primaries;
    c->color_trc = colour.transfer;
    c->colorspace = colour.matrix;
    // The frames are converted to limited range (toYCbCr420Bt709).
    c->color_range = AVCOL_RANGE_MPEG;
    c->sample_aspect_ratio = AVRational{1, 1};
    // Must be set before avcodec_open2, which then puts the parameter sets into extradata for the
    // copy to the stream below.
    if (m_output.needsGlobalHeader()) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    ff::Dictionary options;
    if (!s.preset.empty()) options.set("preset", s.preset);
    options.set("profile", s.profile);
    if (hevc) {
        // pools keeps x265 on the machine's cores; closed GOPs make every
        // interval's first frame an IDR, a sync sample in the MP4.
        const int pool = s.encoderThreads > 0 ? s.encoderThreads : cores();
        std::string params = "pools=" + std::to_string(pool) + ":open-gop=0:log-level=error";
        // With 4 threads and no reordering the string becomes
        // "pools=4:open-gop=0:log-level=error:bframes=0".
        if (!s.allowFrameReordering) params += ":bframes=0";
        options.set("x265-params", params);
    } else {
        // 0: x264 picks its own threads for the machine (1.5 per core, each holding frames).
        c->thread_count = s.encoderThreads > 0 ? s.encoderThreads : 0;
        if (s.entropyMode) options.set("coder", *s.entropyMode);
        if (!s.allowFrameReordering) c->max_b_frames = 0;
    }
    ff::check(avcodec_open2(c, codec, options.get()), "avcodec_open2", s.encoder);
    if (const std::string left = options.leftovers(); !left.empty())
        ff::fail("avcodec_open2", s.encoder, "options not recognised: " + left);

    m_stream = m_output.addStream();
    // Only a hint: the muxer may choose another time base when the header is written, which is why
    // drain() rescales.
    m_stream->time_base = c->time_base;
    m_stream->avg_frame_rate = c->framerate;
    ff::check(avcodec_parameters_from_context(m_stream->codecpar, c), "avcodec_parameters_from_context",
              where);
    // Set after the parameter copy, which overwrites codec_tag with the codec context's value.
    m_stream->codecpar->codec_tag = MKTAG(s.codecTag[0], s.codecTag[1], s.codecTag[2], s.codecTag[3]);

    m_output.open();
    m_packet = ff::allocPacket();
}

VideoEncoder::~VideoEncoder() = default;

ff::FramePtr VideoEncoder::makeFrame() const {
    ff::FramePtr frame = ff::allocFrame();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = m_codec->width;
    frame->height = m_codec->height;
    frame->color_primaries = m_codec->color_primaries;
    frame->color_trc = m_codec->color_trc;
    frame->colorspace = m_codec->colorspace;
    frame->color_range = m_codec->color_range;
    // Format and size have to be set by now, since the plane buffers are sized from them; 0 lets
    // FFmpeg choose the alignment.
    ff::check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer", "video frame");
    return frame;
}

// Indexes should rise strictly from call to call, as they become presentation timestamps.
void VideoEncoder::encode(AVFrame* frame, std::int64_t index) {
    frame->pts = index;
    ff::check(avcodec_send_frame(m_codec.get(), frame), "avcodec_send_frame",
              "frame " + std::to_string(index));
    drain();
}

void VideoEncoder::drain() {
    for (;;) {
        const int rc = avcodec_receive_packet(m_codec.get(), m_packet.get());
        // EAGAIN means the codec wants more input, EOF that a flush has emptied it. A single frame
        // may therefore yield no packet, for instance while frames are held for reordering.
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
        ff::check(rc, "avcodec_receive_packet", m_path.string());
        // If the muxer settled on 1/15360 for a 30 fps video, pts 2 becomes 1024.
        av_packet_rescale_ts(m_packet.get(), m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        m_output.write(m_packet.get());
    }
}

void VideoEncoder::finish() {
    // A null frame starts the flush, so no encode() may follow. The held packets must be drained
    // before the trailer is written.
    ff::check(avcodec_send_frame(m_codec.get(), nullptr), "avcodec_send_frame", "flush");
    drain();
    m_output.finish();
}

} // namespace slideengine
