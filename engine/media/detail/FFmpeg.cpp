// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/media/detail/FFmpeg.h"

#include <cstdio>
#include <limits>
#include <mutex>

namespace slideengine::ff {

namespace {

// Turns FFmpeg's error codes and log lines into MediaError. logCallback keeps the latest error
// line here, check() sends negative codes to fail(), and fail() adds the kept line to its message
// and throws. The line is kept per thread, so one logged on a library worker thread is not added
// to a failure on the calling thread.
thread_local std::string t_lastError;

void logCallback(void* avcl, int level, const char* fmt, va_list args) {
    // FFmpeg's levels fall as severity rises, so this skips info and debug output.
    if (level > AV_LOG_WARNING) return;
    char line[1024];
    int prefix = 1;
    // Cuts lines that do not fit the buffer, so long messages end early.
    av_log_format_line2(avcl, level, fmt, args, line, sizeof line, &prefix);
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (level <= AV_LOG_ERROR) t_lastError = text;
    std::fprintf(stderr, "[media] %s\n", text.c_str());
}

} // namespace

void installLogBridge() {
    static std::once_flag once;
    // The callback is global to the process; call_once lets several threads ask for it at the same
    // time.
    std::call_once(once, [] { av_log_set_callback(logCallback); });
}

void Dictionary::set(const char* key, const std::string& value) {
    // With flags 0 the library copies key and value, and a repeated key replaces the earlier
    // value.
    check(av_dict_set(&m_dict, key, value.c_str(), 0), "av_dict_set", key);
}

std::string Dictionary::leftovers() const {
    std::string keys;
    const AVDictionaryEntry* e = nullptr;
    // Passing the previous entry back continues the walk; null ends it.
    while ((e = av_dict_get(m_dict, "", e, AV_DICT_IGNORE_SUFFIX))) {
        if (!keys.empty()) keys += ",";
        keys += e->key;
    }
    return keys;
}

std::string errorText(int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, buf, sizeof buf);
    return buf;
}

FailureReason reasonFor(int code) {
    // EOF counts as damage because it arrives here only where more data was required; a normal end
    // is handled before check(), as in AudioDecoder::refill().
    if (code == AVERROR_INVALIDDATA || code == AVERROR_EOF) return FailureReason::damaged;
    if (code == AVERROR_DECODER_NOT_FOUND || code == AVERROR_DEMUXER_NOT_FOUND ||
        code == AVERROR_PATCHWELCOME)
        return FailureReason::unsupportedFormat;
    // AVERROR(e) is -e for the system's error numbers; the library's own codes are tags far below.
    if (code < 0 && code > -4096) return reasonFromErrno(-code);
    return FailureReason::unknown;
}

void fail(std::string_view operation, std::string_view context, std::string_view text, FailureReason reason,
          std::string file) {
    std::string message(operation);
    if (!context.empty()) message += " (" + std::string(context) + ")";
    message += ": ";
    message += text;
    if (!t_lastError.empty()) {
        message += " [" + t_lastError + "]";
        // Cleared so that the next failure on this thread does not repeat this one's words.
        t_lastError.clear();
    }
    std::fprintf(stderr, "[media] %s\n", message.c_str());
    throw MediaError(message, reason, std::move(file));
}

int check(int code, std::string_view operation, std::string_view context) {
    if (code < 0) fail(operation, context, errorText(code), reasonFor(code));
    // Non-negative results pass through, so a call that returns a count can be wrapped directly,
    // as swr_convert is.
    return code;
}

FramePtr allocFrame() {
    FramePtr f(av_frame_alloc());
    // The allocator returns null without a code, so ENOMEM supplies the text.
    if (!f) fail("av_frame_alloc", {}, errorText(AVERROR(ENOMEM)));
    return f;
}

PacketPtr allocPacket() {
    PacketPtr p(av_packet_alloc());
    if (!p) fail("av_packet_alloc", {}, errorText(AVERROR(ENOMEM)));
    return p;
}

MediaTime toMediaTime(std::int64_t ts, AVRational tb) {
    // 1/44100 is kept exactly; with 1001/30000, ts 1 becomes 33367 at scale 1000000.
    if (tb.num == 1 && tb.den > 0) return MediaTime(ts, tb.den);
    return MediaTime(av_rescale_q(ts, tb, AVRational{1, 1000000}), 1000000);
}

} // namespace slideengine::ff
