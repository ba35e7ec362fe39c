// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/MediaInput.h"

#include <fstream>
#include <vector>

extern "C" {
#include <libavutil/avstring.h>
}

#include "engine/util/FileUrl.h"

namespace slideengine::media {

namespace {

// Demuxers of self-contained files. Everything else (hls, concat, image2,
// ffmetadata, tee, sdp, rtp, ...) may follow references to other resources.
constexpr const char* kFormats = "mov,matroska,wav,w64,mp3,aac,flac,ogg,aiff,caf,avi,mpegts,asf";

bool allowed(const char* name) {
    return name && av_match_list(name, kFormats, ',') > 0;
}

// Why the demuxers refused a readable file. Its first bytes are probed the way
// the library does: a format outside the list above, recognised with
// confidence, is unsupported (a playlist, whatever its name); content no
// demuxer recognises beyond the file name is not audio at all; an allowed
// format that could not be opened is damaged.
FailureReason refusal(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> head(1 << 20, 0);
    file.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    const auto got = static_cast<int>(file.gcount());
    head.resize(static_cast<std::size_t>(got) + AVPROBE_PADDING_SIZE, 0);
    const std::string name = path.string();
    AVProbeData probe{name.c_str(), head.data(), got, nullptr};
    int score = 0;
    const AVInputFormat* format = av_probe_input_format2(&probe, 1, &score);
    if (!format || score <= AVPROBE_SCORE_RETRY) return FailureReason::notAudio;
    return allowed(format->name) ? FailureReason::damaged : FailureReason::unsupportedFormat;
}

} // namespace

std::filesystem::path pathFromUrl(const std::string& url) {
    const auto path = localPathFromUrl(url);
    if (!path) throw MediaError("not a local file URL: " + url, FailureReason::notLocalFile, url);
    return *path;
}

ff::InputPtr openInput(const std::filesystem::path& path) {
    ff::installLogBridge();
    const std::string where = path.string();
    if (const auto reason = unreadableFileReason(path))
        ff::fail("open", where, reasonText(*reason), *reason, where);
    ff::Dictionary options;
    options.set("protocol_whitelist", "file");
    options.set("format_whitelist", kFormats);
    AVFormatContext* raw = nullptr;
    // The explicit scheme keeps a ':' in a file name from reading as a protocol.
    const std::string url = "file:" + std::filesystem::absolute(path).string();
    const int rc = avformat_open_input(&raw, url.c_str(), nullptr, options.get());
    if (rc < 0) {
        // The files asked for here are music: content that is no media at all is "not audio".
        const FailureReason reason =
            rc == AVERROR_INVALIDDATA || rc == AVERROR(EINVAL) ? refusal(path) : ff::reasonFor(rc);
        ff::fail("avformat_open_input", where, ff::errorText(rc), reason, where);
    }
    ff::InputPtr input(raw);
    const int found = avformat_find_stream_info(input.get(), nullptr);
    if (found < 0)
        ff::fail("avformat_find_stream_info", where, ff::errorText(found), FailureReason::damaged, where);
    return input;
}

int firstStream(const AVFormatContext* input, AVMediaType type) {
    for (unsigned i = 0; i < input->nb_streams; ++i)
        if (input->streams[i]->codecpar->codec_type == type) return static_cast<int>(i);
    return -1;
}

} // namespace slideengine::media
