// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/testing/MediaInspector.h"

extern "C" {
#include <libavutil/display.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/SlideEngineError.h"
#include "engine/media/detail/FFmpeg.h"
#include "engine/media/detail/MediaInput.h"
#include "engine/util/RemoveQuietly.h"

namespace slideengine {

namespace {

// Packs four characters with the first in the highest byte, so code('a', 'v', 'c', '1') is
// 0x61766331, the order fourCC() reads back. Each char goes through uint8_t first: where char is
// signed, a byte of 0x80 or more would otherwise be sign-extended and overwrite the bytes above
// it, and subtype() passes in raw tag bytes.
constexpr std::uint32_t code(char a, char b, char c, char d) {
    return (std::uint32_t(std::uint8_t(a)) << 24) | (std::uint32_t(std::uint8_t(b)) << 16) |
           (std::uint32_t(std::uint8_t(c)) << 8) | std::uint32_t(std::uint8_t(d));
}

// The media subtype: the stored sample-entry code of a video stream, the
// audio format of an audio stream (AAC is "aac ", not its sample entry "mp4a").
std::optional<std::uint32_t> subtype(const AVCodecParameters* p) {
    // Audio is decided by codec id before the stored tag is looked at. An audio codec that matches
    // no case and lies outside the PCM range still falls through to its tag below.
    if (p->codec_type == AVMEDIA_TYPE_AUDIO) {
        switch (p->codec_id) {
        case AV_CODEC_ID_AAC: return code('a', 'a', 'c', ' ');
        case AV_CODEC_ID_MP3: return code('.', 'm', 'p', '3');
        case AV_CODEC_ID_ALAC: return code('a', 'l', 'a', 'c');
        case AV_CODEC_ID_FLAC: return code('f', 'l', 'a', 'c');
        case AV_CODEC_ID_OPUS: return code('o', 'p', 'u', 's');
        case AV_CODEC_ID_AC3: return code('a', 'c', '-', '3');
        default: break;
        }
        if (p->codec_id >= AV_CODEC_ID_FIRST_AUDIO && p->codec_id < AV_CODEC_ID_ADPCM_IMA_QT)
            return code('l', 'p', 'c', 'm'); // the PCM family
    }
    if (p->codec_tag != 0) {
        const std::uint32_t t = p->codec_tag; // stored first byte lowest
        // Reverses the byte order to that of code(): a stored "avc1" reads as 0x31637661 here and
        // comes out as 0x61766331.
        return code(char(t & 0xff), char((t >> 8) & 0xff), char((t >> 16) & 0xff), char(t >> 24));
    }
    // Reached only with a tag of 0. Codecs other than these two then have no code at all, and
    // inspect() leaves the codec name as it was.
    switch (p->codec_id) {
    case AV_CODEC_ID_H264: return code('a', 'v', 'c', '1');
    case AV_CODEC_ID_HEVC: return code('h', 'v', 'c', '1');
    default: return std::nullopt;
    }
}

// An unset or invalid rational such as 0/0 gives 0 instead of a division by zero; inspect() takes
// 0 as "unknown" and tries the next rate.
double rate(AVRational r) { return r.num > 0 && r.den > 0 ? av_q2d(r) : 0.0; }

// Decodes the frame shown at t: the last one whose time is not after t.
class FrameReader {
public:
    explicit FrameReader(const std::filesystem::path& file) : m_name(file.string()) {
        m_input = media::openInput(file);
        m_index = media::firstStream(m_input.get(), AVMEDIA_TYPE_VIDEO);
        if (m_index < 0) throw SlideEngineError::writerFailed("file không có video track");
        m_stream = m_input->streams[m_index];
        const AVCodec* codec = avcodec_find_decoder(m_stream->codecpar->codec_id);
        if (!codec) ff::fail("avcodec_find_decoder", m_name, "no decoder for this video");
        m_codec.reset(avcodec_alloc_context3(codec));
        if (!m_codec) ff::fail("avcodec_alloc_context3", m_name, ff::errorText(AVERROR(ENOMEM)));
        ff::check(avcodec_parameters_to_context(m_codec.get(), m_stream->codecpar), "avcodec_parameters_to_context",
                  m_name);
        // The packets are sent with timestamps in the stream's time base, so the decoder is told
        // that unit before it is opened.
        m_codec->pkt_timebase = m_stream->time_base;
        ff::check(avcodec_open2(m_codec.get(), codec, nullptr), "avcodec_open2", m_name);
        m_packet = ff::allocPacket();
        m_frame = ff::allocFrame();
        m_best = ff::allocFrame();
    }

    const AVStream* stream() const { return m_stream; }

    // Each call seeks afresh, so times may come in any order. The returned frame belongs to the
    // reader and holds only until the next call, which clears it; toRgb() copies the pixels out
    // before that. A time before the first frame gives the first decoded one, a time past the end
    // the last one.
    AVFrame* frameAt(double seconds) {
        // The target is put in stream units so it compares directly with frame timestamps: 0.5 s
        // in a 1/30000 time base is 500000 microseconds, then 15000. The stream's start time is
        // not added.
        const std::int64_t ts = av_rescale_q(std::llround(seconds * 1e6), AVRational{1, 1000000}, m_stream->time_base);
        // Seeking lands on the key frame at or before t; decoding goes on from there.
        const int rc = avformat_seek_file(m_input.get(), m_index, INT64_MIN, ts, ts, AVSEEK_FLAG_BACKWARD);
        // If no seek point at or before the target can be reached, decoding starts from timestamp
        // 0 and simply runs longer.
        if (rc < 0) ff::check(av_seek_frame(m_input.get(), m_index, 0, AVSEEK_FLAG_BACKWARD), "av_seek_frame", m_name);
        // Needed after every seek: it drops frames still buffered from the old position, and it
        // ends the drained state a previous call may have left, in which the decoder accepts no
        // more packets.
        avcodec_flush_buffers(m_codec.get());
        av_frame_unref(m_best.get());
        bool have = false, passed = false, inputDone = false;
        // Frames are taken out until the decoder asks for input, and only then is one packet fed.
        // Frames arrive in display order, so the first one later than the target proves that
        // m_best is the answer.
        while (!passed) {
            int r = avcodec_receive_frame(m_codec.get(), m_frame.get());
            if (r == 0) {
                const std::int64_t pts = m_frame->best_effort_timestamp;
                // With frames at 0, 1000 and 2000 and a target of 1500, the first two replace each
                // other in m_best and the third ends the loop. The first frame is kept whatever
                // its time, and so is a frame without a timestamp.
                if (!have || pts == AV_NOPTS_VALUE || pts <= ts) {
                    av_frame_unref(m_best.get());
                    // Moving the reference copies no pixels and leaves m_frame empty for the next
                    // receive. The target has to be unreferenced first, or its old buffers would
                    // leak.
                    av_frame_move_ref(m_best.get(), m_frame.get());
                    have = true;
                } else {
                    passed = true;
                    av_frame_unref(m_frame.get());
                }
                continue;
            }
            // The decoder is fully drained: m_best holds the last frame of the stream.
            if (r == AVERROR_EOF) break;
            if (r != AVERROR(EAGAIN)) ff::check(r, "avcodec_receive_frame", m_name);
            if (inputDone) {
                // The null packet starts draining, which releases the frames held back for
                // reordering. Without it the last frames of the file would never come out.
                ff::check(avcodec_send_packet(m_codec.get(), nullptr), "avcodec_send_packet", m_name);
                continue;
            }
            r = av_read_frame(m_input.get(), m_packet.get());
            if (r == AVERROR_EOF) {
                inputDone = true;
                continue;
            }
            ff::check(r, "av_read_frame", m_name);
            if (m_packet->stream_index == m_index) {
                r = avcodec_send_packet(m_codec.get(), m_packet.get());
                av_packet_unref(m_packet.get());
                ff::check(r, "avcodec_send_packet", m_name);
            } else {
                av_packet_unref(m_packet.get());
            }
        }
        if (!have) ff::fail("decode", m_name, "no frame at " + std::to_string(seconds) + " s");
        return m_best.get();
    }

private:
    std::string m_name;
    ff::InputPtr m_input;
    ff::CodecPtr m_codec;
    ff::PacketPtr m_packet;
    ff::FramePtr m_frame;
    ff::FramePtr m_best;
    // Points into m_input, which owns it.
    AVStream* m_stream = nullptr;
    int m_index = -1;
};

struct Rgb {
    int width = 0, height = 0;
    // Rows are packed top to bottom without padding: pixel (x, y) starts at (y * width + x) * 3.
    std::vector<std::uint8_t> pixels; // RGB24
};

// Converts at the same size to full-range RGB with BT.709 coefficients, into memory of its own, so
// the result outlives the decoder's frame.
Rgb toRgb(const AVFrame* f, const std::string& name) {
    ff::SwsPtr sws(sws_getContext(f->width, f->height, static_cast<AVPixelFormat>(f->format), f->width, f->height,
                                  AV_PIX_FMT_RGB24, SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr,
                                  nullptr, nullptr));
    if (!sws) ff::fail("sws_getContext", name, "conversion not supported");
    // Only frames tagged as one of the two BT.601 variants use those coefficients; everything
    // else, untagged frames included, is read as BT.709.
    const int space = f->colorspace == AVCOL_SPC_BT470BG || f->colorspace == AVCOL_SPC_SMPTE170M ? SWS_CS_ITU601
                                                                                                  : SWS_CS_ITU709;
    // A range that is not tagged as full counts as limited, where luma 16 becomes black and 235
    // white.
    const int srcFull = f->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // The last three arguments leave the picture unadjusted: brightness 0, contrast and saturation
    // 1.0 in 16.16 fixed point.
    if (sws_setColorspaceDetails(sws.get(), sws_getCoefficients(space), srcFull, sws_getCoefficients(SWS_CS_ITU709), 1,
                                 0, 1 << 16, 1 << 16) < 0)
        ff::fail("sws_setColorspaceDetails", name, "colour conversion not supported");
    Rgb out{f->width, f->height, std::vector<std::uint8_t>(static_cast<size_t>(f->width) * f->height * 3)};
    std::uint8_t* dst[1] = {out.pixels.data()};
    const int stride[1] = {f->width * 3};
    ff::check(sws_scale(sws.get(), f->data, f->linesize, 0, f->height, dst, stride), "sws_scale", name);
    return out;
}

// Turns the picture as the stream's display matrix says (multiples of 90 degrees).
Rgb rotate(Rgb in, const AVStream* st) {
    const std::uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix) return in;
    const double angle = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
    if (std::isnan(angle)) return in;
    // FFmpeg gives the angle counterclockwise, hence the minus. The second modulo lifts negative
    // remainders into 0..3: an angle of 90 gives -1, then 3 clockwise turns, and -90 gives 1.
    const int turns = ((static_cast<int>(std::lround(-angle / 90.0)) % 4) + 4) % 4; // clockwise quarter turns
    if (turns == 0) return in;
    Rgb out;
    out.width = turns % 2 ? in.height : in.width;
    out.height = turns % 2 ? in.width : in.height;
    out.pixels.resize(in.pixels.size());
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            // (nx, ny) is where source pixel (x, y) lands. With one turn the top left pixel (0, 0)
            // goes to (in.height - 1, 0), the top right corner of the turned picture.
            int nx = x, ny = y;
            if (turns == 1) nx = in.height - 1 - y, ny = x;
            if (turns == 2) nx = in.width - 1 - x, ny = in.height - 1 - y;
            if (turns == 3) nx = y, ny = in.width - 1 - x;
            for (int c = 0; c < 3; ++c)
                out.pixels[(static_cast<size_t>(ny) * out.width + nx) * 3 + c] =
                    in.pixels[(static_cast<size_t>(y) * in.width + x) * 3 + c];
        }
    return out;
}

std::vector<std::uint8_t> encodePng(const Rgb& image, const std::string& name) {
    const AVCodec* png = avcodec_find_encoder(AV_CODEC_ID_PNG);
    if (!png) ff::fail("avcodec_find_encoder", "png", "encoder not available");
    ff::CodecPtr enc(avcodec_alloc_context3(png));
    if (!enc) ff::fail("avcodec_alloc_context3", "png", ff::errorText(AVERROR(ENOMEM)));
    enc->width = image.width;
    enc->height = image.height;
    enc->pix_fmt = AV_PIX_FMT_RGB24;
    enc->time_base = AVRational{1, 1};
    ff::check(avcodec_open2(enc.get(), png, nullptr), "avcodec_open2", "png");
    ff::FramePtr frame = ff::allocFrame();
    frame->format = AV_PIX_FMT_RGB24;
    frame->width = image.width;
    frame->height = image.height;
    // Allocates by the format and size set just above, so those must come first.
    ff::check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer", name);
    // Copied row by row because the frame's linesize may be larger than the packed width * 3.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + static_cast<size_t>(y) * image.width * 3, image.width * 3,
                    frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0]);
    ff::check(avcodec_send_frame(enc.get(), frame.get()), "avcodec_send_frame", name);
    // The null frame marks the end of input. The loop below can therefore run to AVERROR_EOF and
    // treat any other non-packet result as an error.
    ff::check(avcodec_send_frame(enc.get(), nullptr), "avcodec_send_frame", name);
    ff::PacketPtr packet = ff::allocPacket();
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const int rc = avcodec_receive_packet(enc.get(), packet.get());
        if (rc == AVERROR_EOF) break;
        ff::check(rc, "avcodec_receive_packet", name);
        bytes.insert(bytes.end(), packet->data, packet->data + packet->size);
        av_packet_unref(packet.get());
    }
    return bytes;
}

} // namespace

// Gives the four characters, highest byte first: 0x61766331 is "avc1". One byte outside ASCII
// turns the whole code into its decimal number instead.
std::string MediaInspector::fourCC(std::uint32_t c) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<std::uint8_t>(c >> shift);
        if (byte >= 128) return std::to_string(c);
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

// Reads the container's headers and the file size and opens no decoder. A missing video track
// throws; missing audio, an unknown duration or an unreadable size only leave their fields empty
// or zero.
MediaReport MediaInspector::inspect(const std::filesystem::path& file) {
    const ff::InputPtr input = media::openInput(file);
    MediaReport r;
    if (input->duration != AV_NOPTS_VALUE && input->duration > 0)
        r.duration = static_cast<double>(input->duration) / AV_TIME_BASE;
    const int vi = media::firstStream(input.get(), AVMEDIA_TYPE_VIDEO);
    if (vi < 0) throw SlideEngineError::writerFailed("file không có video track");
    const AVStream* v = input->streams[vi];
    // The stored size, before any display matrix: a 1920x1080 stream with a quarter turn is
    // reported as such, while extractFrames() writes it as 1080x1920.
    r.width = v->codecpar->width;
    r.height = v->codecpar->height;
    r.frameRate = rate(v->avg_frame_rate) > 0 ? rate(v->avg_frame_rate) : rate(v->r_frame_rate);
    if (const auto c = subtype(v->codecpar)) r.videoCodec = fourCC(*c);
    const int ai = media::firstStream(input.get(), AVMEDIA_TYPE_AUDIO);
    r.hasAudio = ai >= 0;
    if (r.hasAudio) {
        if (const auto c = subtype(input->streams[ai]->codecpar)) r.audioCodec = fourCC(*c);
    }
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    r.fileSizeBytes = ec ? 0 : static_cast<std::int64_t>(size);
    // Counts the whole file, audio and container included: 5,000,000 bytes over 10 s give
    // 4,000,000 bits per second.
    r.estimatedBitrate = r.duration > 0 ? static_cast<double>(r.fileSizeBytes) * 8.0 / r.duration : 0.0;
    return r;
}

// Each time runs through frameAt(), toRgb(), rotate() and encodePng() with one shared reader, and
// the paths come back in the order of the times. The first failure throws, and pictures already
// written stay in the folder. With no times the folder is still created but the video is not
// opened.
std::vector<std::filesystem::path> MediaInspector::extractFrames(const std::filesystem::path& file,
                                                                 const std::vector<double>& times,
                                                                 const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::vector<std::filesystem::path> written;
    if (times.empty()) return written;
    FrameReader reader(file);
    for (const double t : times) {
        char name[64];
        // Zero-padded to six characters so names sort by time below 1000 s: 1.5 gives
        // "frame_001.50s.png". Times that agree to two decimals share a name, and the later
        // picture replaces the earlier.
        std::snprintf(name, sizeof name, "frame_%06.2fs.png", t);
        const std::filesystem::path out = folder / name;
        const Rgb image = rotate(toRgb(reader.frameAt(t), file.string()), reader.stream());
        const std::vector<std::uint8_t> bytes = encodePng(image, out.string());
        // Opened only once the PNG is complete in memory, so a decoding or encoding error leaves
        // no empty file.
        std::ofstream stream(out, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk may show only now; the stream has to be
        // tested after this, not right after write().
        stream.close();
        // A PNG that did not reach the disk is a failure, never a silent gap.
        if (!stream) {
            removeQuietly(out);
            throw SlideEngineError::writerFailed("không ghi được " + out.string());
        }
        written.push_back(out);
    }
    return written;
}

} // namespace slideengine
