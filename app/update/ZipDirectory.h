// SPDX-License-Identifier: GPL-3.0-or-later
// The central directory of a zip archive as stored, for what libarchive does not
// pass on: a name's bytes after a NUL (it stops there) and the Unix file type of
// entries it turns into regular files (a FIFO).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

struct ZipDirectoryEntry {
    std::string name;                      // every byte the archive stores
    std::optional<std::uint32_t> unixMode; // type and permission bits, for entries made on Unix
};

// None when the archive has no readable central directory, or spans disks.
std::optional<std::vector<ZipDirectoryEntry>> readZipDirectory(std::string_view archive);

} // namespace velmora
