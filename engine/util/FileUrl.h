// SPDX-License-Identifier: GPL-3.0-or-later
// Documents store photos, music and logos as absolute URL strings. Only local
// file URLs are ever turned into paths: anything else is treated as unreadable,
// so a crafted document cannot make the engine reach the network.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace slideengine {

// "file:///abs/path" with every byte outside the unreserved set and '/' percent-encoded.
std::string fileUrlFromPath(const std::filesystem::path& absolutePath);

// The local path of a "file://" URL (empty host or "localhost"), percent-decoded.
// Nothing for other schemes, relative paths, an encoded NUL or a malformed escape.
std::optional<std::filesystem::path> localPathFromUrl(std::string_view url);

// True when the path names an existing regular file (following links). A FIFO
// or device must never be opened: reading it could block forever.
bool isRegularFile(const std::filesystem::path& path);

} // namespace slideengine
