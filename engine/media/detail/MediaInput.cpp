// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/MediaInput.h"

#include "engine/util/FileUrl.h"

namespace slideengine::media {

namespace {

// Demuxers of self-contained files. Everything else (hls, concat, image2,
// ffmetadata, tee, sdp, rtp, ...) may follow references to other resources.
constexpr const char* kFormats = "mov,matroska,wav,w64,mp3,aac,flac,ogg,aiff,caf,avi,mpegts,asf";

} // namespace

std::filesystem::path pathFromUrl(const std::string& url) {
    const auto path = localPathFromUrl(url);
    if (!path) throw MediaError("Không phải file cục bộ: " + url);
    return *path;
}

ff::InputPtr openInput(const std::filesystem::path& path) {
    ff::installLogBridge();
    const std::string where = path.string();
    if (!isRegularFile(path)) throw MediaError("Không mở được " + where + ": không phải file thường");
    ff::Dictionary options;
    options.set("protocol_whitelist", "file");
    options.set("format_whitelist", kFormats);
    AVFormatContext* raw = nullptr;
    // The explicit scheme keeps a ':' in a file name from reading as a protocol.
    const std::string url = "file:" + std::filesystem::absolute(path).string();
    const int rc = avformat_open_input(&raw, url.c_str(), nullptr, options.get());
    if (rc < 0) ff::fail("avformat_open_input", where, ff::errorText(rc));
    ff::InputPtr input(raw);
    ff::check(avformat_find_stream_info(input.get(), nullptr), "avformat_find_stream_info", where);
    return input;
}

int firstStream(const AVFormatContext* input, AVMediaType type) {
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
    return -1;
}

} // namespace slideengine::media
