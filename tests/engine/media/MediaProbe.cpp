// SPDX-License-Identifier: GPL-3.0-or-later
#include "MediaProbe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "engine/render/VideoWriter.h"

namespace velmora::test {

namespace {

// Runs a program with arguments (no shell) and returns its standard output.
std::string run(const std::vector<std::string>& args) {
    // fds[0] is the read end, kept by the parent; fds[1] is the write end, which becomes the
    // child's standard output.
    int fds[2];
    if (pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork");
    if (pid == 0) {
        dup2(fds[1], 1);
        close(fds[0]);
        close(fds[1]);
        // execvp wants a null-terminated array of mutable pointers. They point into args, which
        // the child has as its own copy after the fork.
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails. _exit skips the exit handlers and the stdio buffers
        // inherited from the parent, and the non-zero status makes the parent throw.
        _exit(127);
    }
    // The parent has to drop its own write end: read reports the end of the output only once no
    // process holds one, so the loop below would otherwise wait forever.
    close(fds[1]);
    std::string out;
    char buf[65536];
    ssize_t got;
    while ((got = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    // Waiting comes after the output is drained. A child with more output than the pipe can hold
    // would block in its write and never exit if the parent waited first.
    waitpid(pid, &status, 0);
    // A child killed by a signal fails the first test, a non-zero exit code the second. The
    // callers put the media file last, so the message names the program and the file.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("failed: " + args[0] + " " + args.back());
    return out;
}

// ffprobe prints times as JSON strings such as "0.033333" and other values as numbers, so both are
// accepted. A missing key gives NaN, which compares unequal to everything and so cannot pass for a
// real time of 0.
double number(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) return std::numeric_limits<double>::quiet_NaN();
    const auto& v = j.at(key);
    return v.is_string() ? std::stod(v.get<std::string>()) : v.get<double>();
}

} // namespace

nlohmann::json probe(const std::filesystem::path& file, const std::vector<std::string>& extra) {
    std::vector<std::string> args{"ffprobe", "-v", "error", "-print_format", "json", "-show_streams", "-show_format"};
    // The extra arguments go before the file, which has to stay last for the error text in run().
    args.insert(args.end(), extra.begin(), extra.end());
    args.push_back(file.string());
    return nlohmann::json::parse(run(args));
}

std::vector<PacketInfo> probePackets(const std::filesystem::path& file, const std::string& stream) {
    const auto j = nlohmann::json::parse(run({"ffprobe", "-v", "error", "-print_format", "json", "-select_streams",
                                              stream, "-show_entries", "packet=pts_time,dts_time,duration_time,flags",
                                              file.string()}));
    std::vector<PacketInfo> packets;
    for (const auto& p : j.at("packets")) {
        PacketInfo info;
        info.pts = number(p, "pts_time");
        info.dts = number(p, "dts_time");
        info.duration = number(p, "duration_time");
        // The flags are a string in which a K marks a key frame, as in "K__". A packet without
        // flags counts as not key.
        info.key = p.value("flags", std::string()).find('K') != std::string::npos;
        packets.push_back(info);
    }
    return packets;
}

std::vector<std::string> packetHashes(const std::filesystem::path& file, const std::string& stream) {
    const auto j = nlohmann::json::parse(run({"ffprobe", "-v", "error", "-print_format", "json", "-select_streams",
                                              stream, "-show_data_hash", "md5", "-show_entries",
                                              "packet=pts,dts,data_hash", file.string()}));
    // pts and dts are in ticks of the stream's time base, so lines from two files can match only
    // if the tick values agree too. A missing value is written as 0.
    std::vector<std::string> out;
    for (const auto& p : j.at("packets"))
        out.push_back(std::to_string(p.value("pts", 0LL)) + " " + std::to_string(p.value("dts", 0LL)) + " " +
                      p.value("data_hash", std::string()));
    return out;
}

namespace {

// Reads the bits of an RBSP (emulation prevention bytes already removed).
class BitReader {
  public:
    explicit BitReader(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    unsigned bit() {
        if (m_at >= m_bytes.size() * 8) throw std::runtime_error("parameter set ends early");
        // Bits are taken from the most significant end. With m_at = 10 this is byte 1 shifted
        // right by 5, its third bit from the top.
        const unsigned b = (m_bytes[m_at / 8] >> (7 - m_at % 8)) & 1u;
        ++m_at;
        return b;
    }
    // ue(v): exp-Golomb.
    std::uint32_t unsignedGolomb() {
        int zeros = 0;
        // The loop also consumes the 1 bit that ends the run of zeros. The limit of 31 keeps the
        // shift in the return statement within 32 bits.
        while (bit() == 0)
            if (++zeros > 31) throw std::runtime_error("bad exp-Golomb code");
        std::uint32_t value = 0;
        for (int i = 0; i < zeros; ++i) value = (value << 1) | bit();
        // The code 00101 has two leading zeros and then, after the 1, the bits 01: (1 << 2) - 1 +
        // 1 = 4. A lone 1 bit gives 0.
        return (1u << zeros) - 1 + value;
    }

  private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

// Undoes the escaping of a NAL unit, in which a 3 is inserted after two zero bytes: 00 00 03 01
// becomes 00 00 01. Without this the bit positions after such a byte would be off by eight.
std::vector<std::uint8_t> rbsp(const std::uint8_t* nal, std::size_t size) {
    std::vector<std::uint8_t> out;
    int zeros = 0;
    for (std::size_t i = 0; i < size; ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            // The zero count restarts after a dropped byte, because the zeros before it no longer
            // count towards the next escape.
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        out.push_back(nal[i]);
    }
    return out;
}

} // namespace

bool h264UsesCabac(const std::filesystem::path& file) {
    AVFormatContext* raw = nullptr;
    if (avformat_open_input(&raw, file.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open " + file.string());
    // Owns the opened file from here on, so each throw below still closes it. avformat_close_input
    // clears the pointer it is given, which here is only the deleter's own parameter.
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> fmt(raw,
                                                                     [](AVFormatContext* c) { avformat_close_input(&c); });
    const AVCodecParameters* par = nullptr;
    for (unsigned i = 0; i < fmt->nb_streams; ++i)
        if (fmt->streams[i]->codecpar->codec_id == AV_CODEC_ID_H264) par = fmt->streams[i]->codecpar;
    if (!par) throw std::runtime_error("no H.264 stream in " + file.string());
    // avcC: version, profile, compatibility, level, length size, then the
    // sequence parameter sets and the picture parameter sets, each with a
    // 16-bit length.
    const std::vector<std::uint8_t> avcc(par->extradata, par->extradata + par->extradata_size);
    // Index 5 is the byte with the number of sequence parameter sets, after the five fixed bytes
    // in front of it.
    std::size_t at = 5;
    // Checks that n more bytes exist from the current position. It has to come before each group
    // of reads, as the indexing itself is unchecked.
    auto need = [&](std::size_t n) {
        if (at + n > avcc.size()) throw std::runtime_error("avcC record ends early in " + file.string());
    };
    // With at = 5 this also covers the read of byte 0.
    need(1);
    if (avcc[0] != 1) throw std::runtime_error("no avcC record in " + file.string());
    // Only the low five bits are the count; the upper three are reserved. A byte of 0xE1 means one
    // set.
    const int spsCount = avcc[at++] & 0x1f;
    for (int i = 0; i < spsCount; ++i) {
        need(2);
        const std::size_t length = (std::size_t(avcc[at]) << 8) | avcc[at + 1];
        // Skips the two length bytes and the set itself. A length that runs past the end is caught
        // by the next need().
        at += 2 + length;
    }
    need(1);
    if (avcc[at++] == 0) throw std::runtime_error("no picture parameter set in " + file.string());
    need(2);
    const std::size_t length = (std::size_t(avcc[at]) << 8) | avcc[at + 1];
    at += 2;
    need(length);
    // The low five bits of the first byte are the NAL unit type, 8 for a picture parameter set.
    // One byte alone would leave no payload behind that header.
    if (length < 2 || (avcc[at] & 0x1f) != 8) throw std::runtime_error("not a picture parameter set");
    // Starts after the header byte. The two ids must be read even though their values are not
    // used, since their variable length decides where the flag lies.
    BitReader bits(rbsp(&avcc[at + 1], length - 1));
    bits.unsignedGolomb(); // pic_parameter_set_id
    bits.unsignedGolomb(); // seq_parameter_set_id
    return bits.bit() == 1; // entropy_coding_mode_flag
}

std::vector<std::string> frameTypes(const std::filesystem::path& file) {
    const auto j = nlohmann::json::parse(run({"ffprobe", "-v", "error", "-print_format", "json", "-select_streams",
                                              "v:0", "-show_entries", "frame=pict_type", file.string()}));
    std::vector<std::string> types;
    for (const auto& f : j.at("frames")) types.push_back(f.at("pict_type").get<std::string>());
    return types;
}

void writeTestVideo(const std::filesystem::path& file, double seconds, int fps, int width, int height, bool hevc) {
    slideengine::RenderSettings s;
    s.width = width;
    s.height = height;
    s.fps = fps;
    s.codec = hevc ? slideengine::VideoCodec::hevc : slideengine::VideoCodec::h264;
    slideengine::VideoWriter writer({s, seconds, keepFrame([width, height](double t) {
                                         slideengine::ImageF img(width, height);
                                         for (int y = 0; y < height; ++y)
                                             for (int x = 0; x < width; ++x) {
                                                 float* p = img.row(y) + x * 4;
                                                 // Red rises from left to right and moves by one full
                                                 // width per second. At t = 0.5 the left edge is 0.5
                                                 // and the middle column wraps round to 0.
                                                 p[0] = static_cast<float>(std::fmod(x / double(width) + t, 1.0));
                                                 p[1] = static_cast<float>(y) / height;
                                                 p[2] = 0.3f;
                                                 p[3] = 1.0f;
                                             }
                                         return img;
                                     })});
    writer.write(file, [] { return false; }, [](const slideengine::RenderProgress&) {});
}

double DecodedAudio::rms(double from, double to) const {
    // The time is cut to whole sample frames before multiplying by the channels, so the window
    // starts on the first channel. From 0.5 s at 48000 Hz stereo this is 24000 * 2 = 48000.
    // Negative times become 0.
    const auto a = static_cast<size_t>(std::max(0.0, from * sampleRate)) * channels;
    const auto b = std::min(samples.size(), static_cast<size_t>(std::max(0.0, to * sampleRate)) * channels);
    // A window that is empty, reversed or past the end counts as silence, which also keeps the
    // division below from being by zero.
    if (b <= a) return 0;
    double sum = 0;
    for (size_t i = a; i < b; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / double(b - a));
}

DecodedAudio decodeAudio(const std::filesystem::path& file) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open " + file.string());
    avformat_find_stream_info(fmt, nullptr);
    const int si = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (si < 0) throw std::runtime_error("no audio");
    const AVCodec* codec = avcodec_find_decoder(fmt->streams[si]->codecpar->codec_id);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, fmt->streams[si]->codecpar);
    avcodec_open2(dec, codec, nullptr);
    DecodedAudio out;
    // Both values must be set before take() runs, which uses the channel count to step through
    // interleaved samples.
    out.sampleRate = dec->sample_rate;
    out.channels = dec->ch_layout.nb_channels;
    AVPacket* pkt = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    // Collects what the decoder has ready. A packet may yield no frame or several, so it reads
    // until the decoder asks for more input or is at its end.
    auto take = [&] {
        while (avcodec_receive_frame(dec, f) == 0) {
            for (int i = 0; i < f->nb_samples; ++i)
                for (int c = 0; c < out.channels; ++c) {
                    float v = 0;
                    // Planar float has one buffer per channel; the two formats below interleave
                    // the channels in a single buffer. Dividing 16-bit samples by 32768 maps
                    // -32768 to exactly -1.
                    if (f->format == AV_SAMPLE_FMT_FLTP) v = reinterpret_cast<float*>(f->extended_data[c])[i];
                    else if (f->format == AV_SAMPLE_FMT_FLT) v = reinterpret_cast<float*>(f->data[0])[i * out.channels + c];
                    else if (f->format == AV_SAMPLE_FMT_S16) v = reinterpret_cast<std::int16_t*>(f->data[0])[i * out.channels + c] / 32768.0f;
                    out.samples.push_back(v);
                }
            av_frame_unref(f);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == si) {
            avcodec_send_packet(dec, pkt);
            take();
        }
        av_packet_unref(pkt);
    }
    // A null packet tells the decoder that the input has ended, so that it releases the frames it
    // still holds back.
    avcodec_send_packet(dec, nullptr);
    take();
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return out;
}

PngMean pngMean(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_PNG);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_open2(dec, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    // av_new_packet also allocates the padding that decoders may read past the end of the data,
    // which the string does not offer.
    av_new_packet(pkt, static_cast<int>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), pkt->data);
    AVFrame* f = av_frame_alloc();
    PngMean out;
    // Only 8-bit RGB without alpha is measured. For any other format, or a decoding error, the
    // width stays 0 and the check after the cleanup throws.
    if (avcodec_send_packet(dec, pkt) >= 0 && avcodec_receive_frame(dec, f) >= 0 && f->format == AV_PIX_FMT_RGB24) {
        out.width = f->width;
        out.height = f->height;
        double sum = 0;
        // Rows are addressed through linesize, because a decoded row can be longer than its 3 *
        // width bytes.
        for (int y = 0; y < f->height; ++y)
            for (int x = 0; x < f->width * 3; ++x) sum += f->data[0][y * f->linesize[0] + x];
        out.mean = sum / (3.0 * f->width * f->height);
    }
    av_frame_free(&f);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    if (out.width == 0) throw std::runtime_error("cannot decode " + file.string());
    return out;
}

std::vector<std::string> topLevelBoxes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> names;
    const auto size = static_cast<std::uint64_t>(std::filesystem::file_size(file));
    std::uint64_t pos = 0;
    // A box starts with a 4-byte big-endian length, header included, and a 4-byte name. Fewer than
    // 8 bytes at the end of the file cannot hold one and are ignored.
    while (pos + 8 <= size) {
        in.seekg(static_cast<std::streamoff>(pos));
        unsigned char h[16];
        in.read(reinterpret_cast<char*>(h), 8);
        std::uint64_t len = (std::uint64_t(h[0]) << 24) | (h[1] << 16) | (h[2] << 8) | h[3];
        names.emplace_back(reinterpret_cast<char*>(h + 4), 4);
        // Length 1 means that the real length follows the name as a 64-bit number; length 0 means
        // that the box runs to the end of the file.
        if (len == 1) {
            in.read(reinterpret_cast<char*>(h + 8), 8);
            len = 0;
            for (int i = 8; i < 16; ++i) len = (len << 8) | h[i];
        } else if (len == 0) {
            len = size - pos;
        }
        // A length shorter than the header itself is invalid, and a 0 would keep the loop in
        // place. The name read so far stays in the list.
        if (len < 8) break;
        pos += len;
    }
    return names;
}

void writeWav(const std::filesystem::path& file, int sampleRate, int channels, const std::vector<float>& samples) {
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes as they lie in memory, so the little-endian fields of a WAV
    // file need a little-endian host.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The RIFF length leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36.
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: 48000 Hz stereo gives 48000 * 2 * 2 = 192000.
    u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
    u16(static_cast<std::uint16_t>(channels * 2));
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float s : samples) {
        // Clamping comes first, since a sample above 1 would not fit into 16 bits. The scale is
        // symmetric: -1 becomes -32767.
        const auto v = static_cast<std::int16_t>(std::lrint(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        out.write(reinterpret_cast<const char*>(&v), 2);
    }
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

void decodeFrames(const std::filesystem::path& file, const std::function<bool(const DecodedFrame&)>& take) {
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, file.c_str(), nullptr, nullptr) < 0) throw std::runtime_error("open " + file.string());
    avformat_find_stream_info(fmt, nullptr);
    const int si = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (si < 0) throw std::runtime_error("no video");
    AVStream* st = fmt->streams[si];
    const AVCodec* codec = avcodec_find_decoder(st->codecpar->codec_id);
    AVCodecContext* dec = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(dec, st->codecpar);
    avcodec_open2(dec, codec, nullptr);
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    // This one object is refilled for each frame, so take must copy whatever it wants to keep
    // beyond its call.
    DecodedFrame decoded;
    std::vector<std::uint8_t> packed;
    // Holds the last answer of take. Once false it ends the inner loop, the reading of packets and
    // the final flush.
    bool more = true;
    auto drain = [&] {
        while (more && avcodec_receive_frame(dec, frame) == 0) {
            if (frame->format != AV_PIX_FMT_YUV420P) throw std::runtime_error("not yuv420p");
            const int w = frame->width, h = frame->height;
            // Returns the same context while size and formats stay the same, so it is set up anew
            // only when the picture size changes.
            sws = sws_getCachedContext(sws, w, h, AV_PIX_FMT_YUV420P, w, h, AV_PIX_FMT_RGB24,
                                       SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                                       nullptr);
            const int* bt709 = sws_getCoefficients(SWS_CS_ITU709);
            // The 0 marks the input as limited range and the 1 the output as full range; then come
            // brightness 0 and contrast and saturation of 1.0 in 16.16 fixed point. Without this
            // call libswscale would use its default matrix, not BT.709.
            sws_setColorspaceDetails(sws, bt709, 0, bt709, 1, 0, 1 << 16, 1 << 16);
            packed.resize(static_cast<size_t>(w) * h * 3);
            std::uint8_t* dst[1] = {packed.data()};
            const int dstStride[1] = {3 * w};
            sws_scale(sws, frame->data, frame->linesize, 0, h, dst, dstStride);
            slideengine::Image8& rgb = decoded.rgb;
            if (rgb.width != w || rgb.height != h) rgb = slideengine::Image8(w, h);
            // Widens 3 bytes per pixel to the 4 of Image8, with opaque alpha: pixel 2 goes from
            // bytes 6-8 to bytes 8-10, and byte 11 becomes 255.
            for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
                std::copy_n(packed.data() + 3 * i, 3, rgb.pixels.data() + 4 * i);
                rgb.pixels[4 * i + 3] = 255;
            }
            decoded.luma.resize(static_cast<size_t>(w) * h);
            // Copied row by row, as linesize may include padding that luma must not contain.
            for (int y = 0; y < h; ++y)
                std::copy_n(frame->data[0] + static_cast<std::ptrdiff_t>(y) * frame->linesize[0], w,
                            decoded.luma.data() + static_cast<size_t>(y) * w);
            // The timestamp counts ticks of the stream's time base: 512 ticks of 1/15360 s are
            // 0.0333 s.
            decoded.seconds = frame->best_effort_timestamp * av_q2d(st->time_base);
            more = take(decoded);
            av_frame_unref(frame);
        }
    };
    while (more && av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == si) {
            avcodec_send_packet(dec, pkt);
            drain();
        }
        av_packet_unref(pkt);
    }
    if (more) {
        avcodec_send_packet(dec, nullptr);
        drain();
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
}

// Keeps the latest frame that has started by the given time. At 30 fps and 0.05 s the frames at 0
// and 0.0333 are kept in turn, and the one at 0.0667 ends the decoding. A time past the end gives
// the last frame.
slideengine::Image8 decodeFrame(const std::filesystem::path& file, double seconds) {
    slideengine::Image8 shown;
    decodeFrames(file, [&](const DecodedFrame& frame) {
        // The small margin absorbs rounding when a caller asks for a frame's exact start. The test
        // for an empty picture lets the first frame through even if it starts later than the
        // requested time.
        if (frame.seconds > seconds + 1e-6 && !shown.empty()) return false;
        shown = frame.rgb;
        return true;
    });
    if (shown.empty()) throw std::runtime_error("no frame decoded");
    return shown;
}

} // namespace velmora::test
