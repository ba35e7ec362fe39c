// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/FileUrl.h"

#include <system_error>

namespace slideengine {

namespace {

// Converts between absolute paths and file URLs byte by byte, so a UTF-8 name survives the round
// trip without its characters being interpreted. Decoding settles scheme, host and leading slash
// before it unescapes anything, and a failure at any step gives up the whole URL, not a partial
// path. The conversions work on text alone; the regular-file check is the one that asks the file
// system.
bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Folds just the text to lower case, so the prefix must be passed in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != prefix[i]) return false;
    }
    return true;
}

} // namespace

std::string fileUrlFromPath(const std::filesystem::path& absolutePath) {
    static const char* digits = "0123456789ABCDEF";
    std::string out = "file://";
    // Unsigned, so that c >> 4 stays within 0 to 15 for bytes above 127: 0xC3 becomes %C3.
    for (unsigned char c : absolutePath.string()) {
        if (isUnreserved(c) || c == '/') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(digits[c >> 4]);
            out.push_back(digits[c & 15]);
        }
    }
    return out;
}

std::optional<std::filesystem::path> localPathFromUrl(std::string_view url) {
    if (!startsWithNoCase(url, "file://")) return std::nullopt;
    std::string_view rest = url.substr(7);
    // Drops nine of the ten matched characters; the slash stays as the root of the path.
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return std::nullopt;
    // Query and fragment have no meaning for a local file.
    if (rest.find_first_of("?#") != std::string_view::npos) return std::nullopt;

    std::string decoded;
    decoded.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (c == '%') {
            // Both digits must be present: in "/%4" the escape starts at 1, and 1 + 2 reaches the
            // size of 3.
            if (i + 2 >= rest.size()) return std::nullopt;
            int hi = hexValue(rest[i + 1]);
            int lo = hexValue(rest[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            char byte = static_cast<char>(hi * 16 + lo);
            if (byte == '\0') return std::nullopt;
            decoded.push_back(byte);
            // Decoded bytes are not scanned again, so "%2541" gives the text "%41", not "A".
            i += 2;
        } else {
            decoded.push_back(c);
        }
    }
    return std::filesystem::path(decoded);
}

bool isRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    // With an error_code, a missing or unreadable path gives false instead of throwing.
    return std::filesystem::is_regular_file(path, error);
}

} // namespace slideengine
