// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/EncodedMusic.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/SlideEngineError.h"
#include "engine/audio/AudioMuxer.h"
#include "engine/audio/ComposedAudioSource.h"
#include "engine/audio/MusicComposer.h"
#include "engine/audio/detail/MusicPackets.h"
#include "engine/util/RemoveQuietly.h"

namespace slideengine {

namespace {

// A failure while reading the music, reported as the muxer's reader error.
struct ReaderFailure {
    // A type of its own, so that the handlers in encode() can tell a failure to read the music
    // from a MediaError raised by the encoder or the work file.
    std::string text;
};

// One packet in the work file: this header, the payload, then each side data
// entry as its type and size followed by its bytes. Written and read on one
// machine, so in its own byte order.
struct PacketHeader {
    std::int64_t pts;
    std::int64_t dts;
    std::int64_t duration;
    std::int32_t flags;
    std::int32_t size;
    std::int32_t sideDataCount;
    // Fills the struct to 40 bytes (three 8-byte and four 4-byte fields), so no uninitialised
    // padding is written to the file.
    std::int32_t unused;
};

// Far above what one AAC frame or its side data can take: a larger figure
// means the work file was damaged.
constexpr std::int32_t kMaxPayload = 1 << 20;
constexpr std::int32_t kMaxSideData = 16;

// Takes the errno value as an argument, so the caller captures it before the string conversions
// here can change it.
[[noreturn]] void failFile(const char* operation, const std::filesystem::path& path, int error) {
    ff::fail(operation, path.string(), std::strerror(error), ff::reasonFor(AVERROR(error)), path.string());
}

// Ignores the result of fclose, which is enough for reading and for abandoned files;
// PacketWriter::finish() does the checked close.
struct FileClose {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// Writes the packets one after another without an index, so they can only be read back in the same
// order. Call finish() after the last write; a writer destroyed without it closes the file but
// reports no error.
class PacketWriter {
  public:
    explicit PacketWriter(const std::filesystem::path& path) : m_path(path) {
        m_file.reset(std::fopen(path.c_str(), "wbe"));
        if (!m_file) failFile("fopen", path, errno);
    }

    void write(const AVPacket* p) {
        const PacketHeader header{p->pts, p->dts, p->duration, p->flags, p->size, p->side_data_elems, 0};
        put(&header, sizeof header);
        put(p->data, static_cast<std::size_t>(p->size));
        for (int i = 0; i < p->side_data_elems; ++i) {
            const AVPacketSideData& side = p->side_data[i];
            const std::int32_t entry[2] = {static_cast<std::int32_t>(side.type),
                                           static_cast<std::int32_t>(side.size)};
            put(entry, sizeof entry);
            put(side.data, side.size);
        }
    }

    void finish() {
        // Ownership is given up first because fclose ends the stream even when it fails, and the
        // deleter must not close it twice. No write may follow, as m_file is null from here on.
        std::FILE* f = m_file.release();
        // Buffered bytes may reach the disk only now, so a full disk can first show here.
        if (std::fclose(f) != 0) failFile("fclose", m_path, errno);
    }

  private:
    void put(const void* data, std::size_t bytes) {
        // An empty payload is skipped, since its data pointer may be null.
        if (bytes > 0 && std::fwrite(data, 1, bytes, m_file.get()) != bytes)
            failFile("fwrite", m_path, errno);
    }

    std::filesystem::path m_path;
    std::unique_ptr<std::FILE, FileClose> m_file;
};

} // namespace

// The path stays empty until encode() is about to create the file, so a failure before that
// removes nothing.
EncodedMusic::State::~State() {
    if (!spool.empty()) removeQuietly(spool);
}

EncodedMusic::EncodedMusic(std::unique_ptr<State> state) : m_state(std::move(state)) {}
// Moving passes on the state and with it the duty to remove the work file, so the file is removed
// once. A moved-from object holds no state, and length() must not be called on it.
EncodedMusic::EncodedMusic(EncodedMusic&&) noexcept = default;
EncodedMusic& EncodedMusic::operator=(EncodedMusic&&) noexcept = default;
EncodedMusic::~EncodedMusic() = default;

MediaTime EncodedMusic::length() const {
    return m_state->length;
}

// Pulls PCM from the composed source one encoder frame at a time, encodes it and appends the
// packets to the work file. The encoder's parameters and time base are kept in the state, so the
// muxer can describe the track without an encoder.
EncodedMusic EncodedMusic::encode(const MusicTrack& music, MediaTime length,
                                  const std::filesystem::path& spool,
                                  const std::function<bool()>& isCancelled) {
    constexpr int kSampleRate = AudioMuxer::kSampleRate;
    // Composing and opening the source stay outside the try block, so their errors reach the
    // caller as they are instead of turning into writerFailed.
    const MusicComposer::Result composed = MusicComposer::addMusic(music, length);
    ComposedAudioSource source(composed, length);

    // Owns the results while they are being made: any throw below destroys it and so removes a
    // partly written file.
    auto state = std::make_unique<State>();
    state->length = length;
    const std::string spoolName = spool.string();
    try {
        const AVCodec* aac = avcodec_find_encoder_by_name("aac");
        if (!aac) ff::fail("avcodec_find_encoder_by_name", "aac", "encoder not available");
        ff::CodecPtr enc(avcodec_alloc_context3(aac));
        if (!enc) ff::fail("avcodec_alloc_context3", "aac", ff::errorText(AVERROR(ENOMEM)));
        enc->sample_rate = kSampleRate;
        enc->sample_fmt = AV_SAMPLE_FMT_FLTP;
        enc->bit_rate = AudioMuxer::kBitRate;
        enc->profile = FF_PROFILE_AAC_LOW;
        enc->time_base = AVRational{1, kSampleRate};
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        ff::check(av_channel_layout_copy(&enc->ch_layout, &stereo), "av_channel_layout_copy", "aac");
        // MP4 keeps the parameter sets in its sample description.
        enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ff::check(avcodec_open2(enc.get(), aac, nullptr), "avcodec_open2", "aac");
        state->parameters.reset(avcodec_parameters_alloc());
        if (!state->parameters) ff::fail("avcodec_parameters_alloc", "aac", ff::errorText(AVERROR(ENOMEM)));
        // Must follow avcodec_open2, which is what fills in the codec's extradata and frame size.
        ff::check(avcodec_parameters_from_context(state->parameters.get(), enc.get()),
                  "avcodec_parameters_from_context", "aac");
        state->timeBase = enc->time_base;

        removeQuietly(spool);
        state->spool = spool; // removed with the state from here on
        // Declared after the state, so on a throw the file is closed before the state removes it.
        PacketWriter writer(spool);
        ff::PacketPtr encoded = ff::allocPacket();
        ff::FramePtr frame = ff::allocFrame();
        // With 1024 samples per frame a packet covers about 21.3 ms at 48 kHz, and the buffer
        // holds 2048 interleaved floats. The fallback serves an encoder that states no fixed size.
        const int frameSize = enc->frame_size > 0 ? enc->frame_size : 1024;
        std::vector<float> pcm(static_cast<size_t>(frameSize) * AudioMuxer::kChannels);

        // One frame sent may yield no packet or several, so this takes whatever is ready. EAGAIN
        // means the encoder wants more input, EOF that the flush is complete.
        auto drain = [&] {
            for (;;) {
                const int rc = avcodec_receive_packet(enc.get(), encoded.get());
                if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return;
                ff::check(rc, "avcodec_receive_packet", "aac");
                writer.write(encoded.get());
                av_packet_unref(encoded.get());
            }
        };

        // Counts samples, which are the ticks of the 1/48000 time base: 0, 1024, 2048 and so on.
        std::int64_t pts = 0;
        for (;;) {
            // Between packets, so that a cancel ends a long encoding at once.
            if (isCancelled && isCancelled()) throw SlideEngineError::cancelled();
            std::size_t got;
            try {
                // The source returns fewer samples than asked only at its end, so only the last
                // frame can be short. Ten seconds are 480000 samples: 468 full frames and one of
                // 768.
                got = source.read(pcm.data(), static_cast<size_t>(frameSize));
            } catch (const MediaError& e) {
                throw ReaderFailure{e.userText(composed.track.source.string())};
            }
            if (got == 0) break;
            // The encoder may still hold the previous buffer, so each round drops this reference
            // and allocates anew. Unref also resets the fields, which is why the format, rate and
            // layout are set again.
            av_frame_unref(frame.get());
            frame->format = AV_SAMPLE_FMT_FLTP;
            frame->sample_rate = kSampleRate;
            frame->nb_samples = static_cast<int>(got);
            ff::check(av_channel_layout_copy(&frame->ch_layout, &stereo), "av_channel_layout_copy", "aac");
            // Sizes the buffer from the format, sample count and layout, which must therefore be
            // set before it.
            ff::check(av_frame_get_buffer(frame.get(), 0), "av_frame_get_buffer", "aac");
            // The encoder takes planar floats, one plane per channel, while the source delivers
            // them interleaved.
            auto* left = reinterpret_cast<float*>(frame->data[0]);
            auto* right = reinterpret_cast<float*>(frame->data[1]);
            for (std::size_t i = 0; i < got; ++i) {
                left[i] = pcm[i * 2];
                right[i] = pcm[i * 2 + 1];
            }
            frame->pts = pts;
            pts += static_cast<std::int64_t>(got);
            ff::check(avcodec_send_frame(enc.get(), frame.get()), "avcodec_send_frame", "aac");
            drain();
        }
        // A null frame tells the encoder that no more input comes; the drain after it collects the
        // packets it was still holding back.
        ff::check(avcodec_send_frame(enc.get(), nullptr), "avcodec_send_frame", "aac flush");
        drain();
        // Closed before the state is handed out, so a reader opening the file finds every packet
        // in it.
        writer.finish();
    } catch (const ReaderFailure& e) {
        throw SlideEngineError::writerFailed("reader: " + e.text);
    } catch (const MediaError& e) {
        throw SlideEngineError::writerFailed(e.userText(spoolName));
    }
    return EncodedMusic(std::move(state));
}

// Each reader opens the file for itself and starts at the first packet. The file lasts only as
// long as the state, so the encoded music must outlive the reading.
MusicPacketReader::MusicPacketReader(const EncodedMusic::State& music) : m_music(music) {
    m_file.reset(std::fopen(music.spool.c_str(), "rbe"));
    if (!m_file) failFile("fopen", music.spool, errno);
}

// Returns false only when the file ends exactly between two packets; an end anywhere else throws
// as damage. The packet's previous content is released first, so the caller can reuse one packet
// throughout.
bool MusicPacketReader::next(AVPacket* packet) {
    av_packet_unref(packet);
    std::FILE* f = m_file.get();
    auto take = [&](void* data, std::size_t bytes) {
        if (bytes > 0 && std::fread(data, 1, bytes, f) != bytes) {
            if (std::ferror(f)) failFile("fread", m_music.spool, errno);
            ff::fail("fread", m_music.spool.string(), "the file ends inside a packet", FailureReason::damaged,
                     m_music.spool.string());
        }
    };
    PacketHeader header;
    const std::size_t got = std::fread(&header, 1, sizeof header, f);
    if (got == 0 && std::feof(f)) return false;
    if (got != sizeof header) take(&header, sizeof header); // reports the error or the cut
    // Checked before anything is allocated, so a damaged header cannot ask for a huge or negative
    // size.
    if (header.size < 0 || header.size > kMaxPayload || header.sideDataCount < 0 ||
        header.sideDataCount > kMaxSideData)
        ff::fail("fread", m_music.spool.string(), "a packet of impossible size", FailureReason::damaged,
                 m_music.spool.string());
    // Resets the packet's other fields as well, so the times and flags are set only afterwards.
    ff::check(av_new_packet(packet, header.size), "av_new_packet", m_music.spool.string());
    take(packet->data, static_cast<std::size_t>(header.size));
    packet->pts = header.pts;
    packet->dts = header.dts;
    packet->duration = header.duration;
    packet->flags = header.flags;
    // Reads in the order PacketWriter::write() used: type and size, then the bytes.
    for (std::int32_t i = 0; i < header.sideDataCount; ++i) {
        std::int32_t entry[2];
        take(entry, sizeof entry);
        if (entry[1] < 0 || entry[1] > kMaxPayload)
            ff::fail("fread", m_music.spool.string(), "side data of impossible size", FailureReason::damaged,
                     m_music.spool.string());
        // The memory belongs to the packet and is freed with it, also when the read into it
        // throws.
        std::uint8_t* side = av_packet_new_side_data(packet, static_cast<AVPacketSideDataType>(entry[0]),
                                                     static_cast<size_t>(entry[1]));
        if (!side)
            ff::fail("av_packet_new_side_data", m_music.spool.string(), ff::errorText(AVERROR(ENOMEM)));
        take(side, static_cast<std::size_t>(entry[1]));
    }
    return true;
}

} // namespace slideengine
