// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/OsRelease.h"

#include <fstream>

#include "engine/update/VersionText.h"

namespace velmora {

namespace {

// A value as the shell would read it: quotes removed, backslash escapes undone.
std::string unquote(std::string value) {
    // Two characters are needed, or a lone quote would count as both the opening and the closing
    // one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        const bool doubleQuoted = value.front() == '"';
        value = value.substr(1, value.size() - 2);
        if (doubleQuoted) {
            std::string plain;
            for (std::size_t i = 0; i < value.size(); ++i) {
                // Skips the backslash and keeps the character after it, so \" becomes a plain
                // quote. A backslash at the very end stays. Single-quoted text never gets here, as
                // backslashes are literal there.
                if (value[i] == '\\' && i + 1 < value.size()) ++i;
                plain.push_back(value[i]);
            }
            value = plain;
        }
    }
    return value;
}

} // namespace

OsRelease readOsRelease(const std::filesystem::path& file) {
    std::ifstream in;
    if (!file.empty()) {
        in.open(file);
    } else {
        in.open("/etc/os-release");
        // A successful open clears the failure of the first. If both fail, the loop reads no line
        // and the defaults are returned.
        if (!in) in.open("/usr/lib/os-release");
    }
    OsRelease release;
    std::string line;
    while (std::getline(in, line)) {
        // Only the first "=" separates, so a value may contain more of them.
        const auto equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals);
        const std::string value = unquote(line.substr(equals + 1));
        if (key == "NAME" && !value.empty()) {
            release.name = value;
        } else if (key == "VERSION_ID") {
            const auto parts = slideengine::versionParts(value);
            // Missing parts become 0 and those after the third are ignored.
            release.version = {parts.size() > 0 ? parts[0] : 0, parts.size() > 1 ? parts[1] : 0,
                               parts.size() > 2 ? parts[2] : 0};
        }
    }
    return release;
}

} // namespace velmora
