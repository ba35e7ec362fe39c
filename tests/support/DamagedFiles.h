// SPDX-License-Identifier: GPL-3.0-or-later
// Files a person may hand the program that it cannot use: damaged photos,
// playlists, files the test's user may not read. Plain C++, shared by the
// engine's and the application's tests.
#pragma once

#include <filesystem>
#include <string>

namespace velmora::test {

// A copy of a baseline JPEG whose first Huffman table claims two more one-bit
// codes than can exist: its header reads, decoding it fails.
void writeBrokenTableJpeg(const std::filesystem::path& from, const std::filesystem::path& to);

// The first half of a file, as an interrupted copy leaves it.
void writeTruncatedCopy(const std::filesystem::path& from, const std::filesystem::path& to);

// An HLS playlist naming one segment beside it.
std::string hlsPlaylist();

// Takes the right to read a file away for the life of the object: mode 0, and
// for root, who reads anything, the calling thread's file-system user set to
// nobody (only this thread; other threads keep reading as before). The
// file's folder is made searchable by others.
class ReadDenied {
public:
    explicit ReadDenied(std::filesystem::path path);
    ~ReadDenied();
    ReadDenied(const ReadDenied&) = delete;
    ReadDenied& operator=(const ReadDenied&) = delete;

private:
    std::filesystem::path m_path;
    bool m_fsuidChanged = false;
};

} // namespace velmora::test
