// SPDX-License-Identifier: GPL-3.0-or-later
// The one thin layer over the FFmpeg libraries. Private: only engine .cpp files
// include it, never a public header. Ownership is spelled in the types; every
// library result goes through check(), which throws MediaError with the
// operation, the file or stream and the library's own text.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>
#include <string>
#include <string_view>

#include "engine/media/MediaError.h"
#include "engine/media/MediaTime.h"

namespace slideengine::ff {

struct InputFree {
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
// An opened demuxer (avformat_open_input).
using InputPtr = std::unique_ptr<AVFormatContext, InputFree>;

struct OutputFree {
    void operator()(AVFormatContext* c) const {
        if (c->pb && !(c->oformat->flags & AVFMT_NOFILE)) avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
// A muxer with its file (avformat_alloc_output_context2 + avio_open).
using OutputPtr = std::unique_ptr<AVFormatContext, OutputFree>;

struct CodecFree {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
using CodecPtr = std::unique_ptr<AVCodecContext, CodecFree>;

struct ParametersFree {
    void operator()(AVCodecParameters* p) const { avcodec_parameters_free(&p); }
};
using ParametersPtr = std::unique_ptr<AVCodecParameters, ParametersFree>;

struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;

struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;

struct SwrFree {
    void operator()(SwrContext* s) const { swr_free(&s); }
};
using SwrPtr = std::unique_ptr<SwrContext, SwrFree>;

struct SwsFree {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
using SwsPtr = std::unique_ptr<SwsContext, SwsFree>;

// Options handed to an open call; whatever the call did not consume is freed here.
class Dictionary {
public:
    Dictionary() = default;
    ~Dictionary() { av_dict_free(&m_dict); }
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;
    void set(const char* key, const std::string& value);
    AVDictionary** get() { return &m_dict; }
    // Keys the library did not recognise, comma separated (empty when all were used).
    std::string leftovers() const;

private:
    AVDictionary* m_dict = nullptr;
};

// Routes the libraries' log to ours once per process: warnings and errors go to
// stderr with a prefix, and the last error line of each thread is kept so that
// check() can add it to its text.
void installLogBridge();

std::string errorText(int code);
// What the user is told for a library error code.
FailureReason reasonFor(int code);
// Throws MediaError("<operation> (<context>): <library text>") when code < 0,
// with the code's reason.
int check(int code, std::string_view operation, std::string_view context = {});
// Throws MediaError; its technical text also goes to the log on stderr, the
// only place the libraries' words are ever shown.
[[noreturn]] void fail(std::string_view operation, std::string_view context, std::string_view text,
                       FailureReason reason = FailureReason::unknown, std::string file = {});

FramePtr allocFrame();
PacketPtr allocPacket();

inline AVRational toRational(MediaTime t) { return AVRational{1, t.timescale}; }
// The timestamp ts in time base tb as an exact media time when tb fits, else rounded to 1/1000000.
MediaTime toMediaTime(std::int64_t ts, AVRational tb);

} // namespace slideengine::ff
