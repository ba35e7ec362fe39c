// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DamagedFiles.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <stdexcept>

#include "tests/support/TempDir.h"

namespace velmora::test {

void writeBrokenTableJpeg(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::string bytes = readFile(from);
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes.at(i)); };
    // Walk the markers up to the first DHT segment: FF C4, length, class/id, 16 counts.
    for (std::size_t i = 2; i + 4 < bytes.size() && byte(i) == 0xFF;) {
        const unsigned marker = byte(i + 1);
        const std::size_t length = (byte(i + 2) << 8) | byte(i + 3);
        if (marker == 0xC4) {
            const std::size_t counts = i + 5;
            std::size_t fullest = 0;
            for (std::size_t k = 1; k < 16; ++k)
                if (byte(counts + k) > byte(counts + fullest)) fullest = k;
            if (fullest == 0 || byte(counts + fullest) < 2) break;
            // Same number of codes, so the segment still parses; three codes of one bit cannot exist.
            bytes[counts + fullest] = static_cast<char>(byte(counts + fullest) - 2);
            bytes[counts] = static_cast<char>(byte(counts) + 2);
            writeFile(to, bytes);
            return;
        }
        if (marker == 0xDA) break;
        i += 2 + length;
    }
    throw std::runtime_error("no Huffman table to break in " + from.string());
}

void writeTruncatedCopy(const std::filesystem::path& from, const std::filesystem::path& to) {
    const std::string bytes = readFile(from);
    writeFile(to, bytes.substr(0, bytes.size() / 2));
}

std::string hlsPlaylist() {
    return "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nsegment0.ts\n#EXT-X-ENDLIST\n";
}

ReadDenied::ReadDenied(std::filesystem::path path) : m_path(std::move(path)) {
    namespace fs = std::filesystem;
    // The folder must be searchable by others, or the file could not even be found.
    fs::permissions(m_path.parent_path(), fs::perms::group_exec | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(m_path, fs::perms::none);
    if (geteuid() == 0) {
        setfsuid(65534);
        m_fsuidChanged = true;
    }
}

ReadDenied::~ReadDenied() {
    if (m_fsuidChanged) setfsuid(0);
    std::error_code ignored;
    std::filesystem::permissions(m_path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 ignored);
}

} // namespace velmora::test
