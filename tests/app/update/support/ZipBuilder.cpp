// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/update/support/ZipBuilder.h"

#include <array>

namespace velmora::test {

namespace {

// Builds a zip archive in memory from items whose names, data and modes are written unchecked.
// Each item adds a local header, name and data to the output, and a matching record to a separate
// directory string. That directory is appended after the last item, followed by the end record
// that locates it.
std::uint32_t crc32(const std::string& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[i] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        c = table[(c ^ byte) & 0xFF] ^ (c >> 8);
    return ~c;
}

// Writes the low width bytes, lowest first: 0x04034b50 in 4 bytes gives 50 4b 03 04. Higher bytes
// are dropped.
void put(std::string& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

ZipItem zipFile(std::string name, std::string data, std::uint32_t permissions) {
    // Adds the regular-file type, so 0644 becomes 0100644; set-id bits such as 04000 pass through.
    return {std::move(name), std::move(data), 0100000 | permissions};
}

ZipItem zipFolder(std::string name) {
    return {std::move(name), {}, 040755};
}

ZipItem zipLink(std::string name, std::string target) {
    // A link's target is stored as the entry's data.
    return {std::move(name), std::move(target), 0120777};
}

std::string buildZip(const std::vector<ZipItem>& items) {
    constexpr std::uint16_t kUtf8Names = 0x0800;
    // The date packs (2025 - 1980) << 9 | 1 << 5 | 1, which is 0x5A21.
    constexpr std::uint16_t kDosTime = 0, kDosDate = 0x5A21; // 2025-01-01
    std::string out;
    std::string directory;
    for (const auto& item : items) {
        const std::uint32_t crc = crc32(item.data);
        // Taken before the header is written, because the directory record must point at the
        // header's first byte.
        const std::uint64_t offset = out.size();
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        put(out, kUtf8Names, 2);
        put(out, 0, 2); // stored
        put(out, kDosTime, 2);
        put(out, kDosDate, 2);
        put(out, crc, 4);
        // Compressed and uncompressed size are equal for stored data.
        put(out, item.data.size(), 4);
        put(out, item.data.size(), 4);
        put(out, item.name.size(), 2);
        put(out, 0, 2);
        out += item.name;
        out += item.data;

        put(directory, 0x02014b50, 4);
        // The high byte 3 tells readers that the upper half of the external attributes holds a
        // Unix mode.
        put(directory, (3 << 8) | 20, 2); // made on Unix
        put(directory, 20, 2);
        put(directory, kUtf8Names, 2);
        put(directory, 0, 2);
        put(directory, kDosTime, 2);
        put(directory, kDosDate, 2);
        put(directory, crc, 4);
        put(directory, item.data.size(), 4);
        put(directory, item.data.size(), 4);
        put(directory, item.name.size(), 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        // Mode 0100644 is 0x81A4, stored as 0x81A40000.
        put(directory, static_cast<std::uint64_t>(item.mode) << 16, 4);
        put(directory, offset, 4);
        directory += item.name;
    }
    // Must be read before the directory is appended.
    const std::uint64_t directoryOffset = out.size();
    out += directory;
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    // Entries on this disk, then in total. With no items, the archive is just this 22-byte end
    // record.
    put(out, items.size(), 2);
    put(out, items.size(), 2);
    put(out, directory.size(), 4);
    put(out, directoryOffset, 4);
    put(out, 0, 2);
    return out;
}

} // namespace velmora::test
