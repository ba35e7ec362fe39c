// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/update/ZipDirectory.h"

namespace velmora {

namespace {

// Little-endian reads, each checked against the end of the bytes.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : m_bytes(bytes) {}
    // Subtracts rather than adding at and count, since values read from an archive could wrap the
    // sum.
    bool has(std::uint64_t at, std::uint64_t count) const {
        return at <= m_bytes.size() && count <= m_bytes.size() - at;
    }
    // Expects the caller to have checked the range. Starts at the highest byte: the bytes 50 4b
    // with width 2 give 0x4b50.
    std::uint64_t number(std::uint64_t at, int width) const {
        std::uint64_t value = 0;
        for (int i = width - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(m_bytes[at + static_cast<std::uint64_t>(i)]);
        return value;
    }
    bool signature(std::uint64_t at, std::uint32_t expected) const {
        return has(at, 4) && number(at, 4) == expected;
    }
    std::string_view text(std::uint64_t at, std::uint64_t count) const { return m_bytes.substr(at, count); }
    std::uint64_t size() const { return m_bytes.size(); }

  private:
    std::string_view m_bytes;
};

constexpr std::uint32_t kEndOfDirectory = 0x06054b50;
constexpr std::uint32_t kZip64Locator = 0x07064b50;
constexpr std::uint32_t kZip64EndOfDirectory = 0x06064b50;
constexpr std::uint32_t kDirectoryEntry = 0x02014b50;
constexpr int kUnixSystem = 3;

} // namespace

// Finds the end record, takes the directory's place and entry count from it or from its zip64
// counterpart, then walks the entries. One malformed entry discards the whole result, so a caller
// never gets a partial list.
std::optional<std::vector<ZipDirectoryEntry>> readZipDirectory(std::string_view archive) {
    const Reader in(archive);
    if (in.size() < 22) return std::nullopt;
    // The end record is the last 22 bytes plus a comment of up to 65535 bytes.
    std::optional<std::uint64_t> end;
    // Searches backwards from the last place where a record fits. A signature that merely occurs
    // inside the comment is passed over when the comment length read there would run past the
    // archive.
    for (std::uint64_t at = in.size() - 22;; --at) {
        if (in.signature(at, kEndOfDirectory) && at + 22 + in.number(at + 20, 2) <= in.size()) {
            end = at;
            break;
        }
        if (at == 0 || in.size() - 22 - at >= 65535) break;
    }
    if (!end) return std::nullopt;
    if (in.number(*end + 4, 2) != 0 || in.number(*end + 6, 2) != 0) return std::nullopt;
    std::uint64_t count = in.number(*end + 10, 2);
    std::uint64_t directorySize = in.number(*end + 12, 4);
    std::uint64_t directoryOffset = in.number(*end + 16, 4);
    // A field with all bits set means the real value is in the zip64 record, found through the
    // 20-byte locator directly before the end record.
    if (count == 0xFFFF || directorySize == 0xFFFFFFFF || directoryOffset == 0xFFFFFFFF) {
        if (*end < 20 || !in.signature(*end - 20, kZip64Locator)) return std::nullopt;
        const std::uint64_t record = in.number(*end - 20 + 8, 8);
        if (!in.has(record, 56) || !in.signature(record, kZip64EndOfDirectory)) return std::nullopt;
        count = in.number(record + 32, 8);
        directorySize = in.number(record + 40, 8);
        directoryOffset = in.number(record + 48, 8);
    }
    // An entry takes at least 46 bytes, so a directory of 100 bytes can claim two at most. The
    // range check also keeps the sums below from wrapping.
    if (!in.has(directoryOffset, directorySize) || count > directorySize / 46) return std::nullopt;

    std::vector<ZipDirectoryEntry> entries;
    std::uint64_t at = directoryOffset;
    const std::uint64_t directoryEnd = directoryOffset + directorySize;
    for (std::uint64_t i = 0; i < count; ++i) {
        if (at + 46 > directoryEnd || !in.signature(at, kDirectoryEntry)) return std::nullopt;
        const std::uint64_t nameLength = in.number(at + 28, 2);
        const std::uint64_t extraLength = in.number(at + 30, 2);
        const std::uint64_t commentLength = in.number(at + 32, 2);
        const std::uint64_t next = at + 46 + nameLength + extraLength + commentLength;
        if (next > directoryEnd) return std::nullopt;
        ZipDirectoryEntry entry;
        entry.name = std::string(in.text(at + 46, nameLength));
        // The high byte names the system that made the entry, and only for Unix are the upper 16
        // attribute bits a mode: 0x81A40000 gives 0x81A4, octal 100644, a regular file.
        if (in.number(at + 4, 2) >> 8 == kUnixSystem)
            entry.unixMode = static_cast<std::uint32_t>(in.number(at + 38, 4) >> 16);
        entries.push_back(std::move(entry));
        at = next;
    }
    return entries;
}

} // namespace velmora
