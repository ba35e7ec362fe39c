// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/Mp4Output.h"

namespace slideengine::media {

// Wraps one libavformat muxer context whose I/O handle is opened by open() and closed by finish(),
// so those two calls bracket the packet writes. Streams must be added before open(), because the
// header written there fixes the track layout. FFmpeg works with the file: URL, while failures are
// reported under the plain path.
Mp4Output::Mp4Output(const std::filesystem::path& path)
    // The explicit scheme keeps a ':' in a file name from reading as a
    // protocol; the muxer reopens the file by this name to move the header.
    : m_path(path), m_url("file:" + std::filesystem::absolute(path).string()) {
    ff::installLogBridge();
    AVFormatContext* raw = nullptr;
    ff::check(avformat_alloc_output_context2(&raw, nullptr, "mp4", m_url.c_str()),
              "avformat_alloc_output_context2", m_path.string());
    m_output.reset(raw);
}

bool Mp4Output::needsGlobalHeader() const {
    return (m_output->oformat->flags & AVFMT_GLOBALHEADER) != 0;
}

AVStream* Mp4Output::addStream() {
    AVStream* stream = avformat_new_stream(m_output.get(), nullptr);
    if (!stream) ff::fail("avformat_new_stream", m_path.string(), ff::errorText(AVERROR(ENOMEM)));
    return stream;
}

void Mp4Output::open() {
    const std::string where = m_path.string();
    ff::check(avio_open(&m_output->pb, m_url.c_str(), AVIO_FLAG_WRITE), "avio_open", where);
    ff::Dictionary options;
    options.set("movflags", "+faststart+write_colr");
    ff::check(avformat_write_header(m_output.get(), options.get()), "avformat_write_header", where);
    // avformat_write_header removes the entries it recognises from the dictionary, so anything
    // left is an option the muxer did not know, and that counts as a failure.
    if (const std::string left = options.leftovers(); !left.empty())
        ff::fail("avformat_write_header", where, "options not recognised: " + left);
}

void Mp4Output::write(AVPacket* packet) {
    ff::check(av_interleaved_write_frame(m_output.get(), packet), "av_interleaved_write_frame",
              m_path.string());
}

void Mp4Output::finish() {
    ff::check(av_write_trailer(m_output.get()), "av_write_trailer", m_path.string());
    ff::check(avio_closep(&m_output->pb), "avio_closep", m_path.string());
}

} // namespace slideengine::media
