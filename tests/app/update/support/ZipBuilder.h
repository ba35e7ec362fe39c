// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives written byte by byte, so a test can store what no zip tool would:
// FIFOs, set-id bits, absolute names, "..", NUL in a name, duplicates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora::test {

struct ZipItem {
    std::string name;
    std::string data;             // the file's bytes, or a link's target
    std::uint32_t mode = 0100644; // Unix type and permission bits
};

ZipItem zipFile(std::string name, std::string data, std::uint32_t permissions = 0644);
ZipItem zipFolder(std::string name); // name ends in "/"
ZipItem zipLink(std::string name, std::string target);

// Stored (uncompressed) entries made on Unix, in the given order.
std::string buildZip(const std::vector<ZipItem>& items);

} // namespace velmora::test
