// SPDX-License-Identifier: GPL-3.0-or-later
// Opening media files named by documents. Only local regular files are opened,
// through FFmpeg's file protocol alone, and only container formats that hold
// their media themselves: playlists and reference formats (HLS, concat, image
// sequences, ...) are refused, so a crafted "music file" can make the engine
// neither read other files nor reach the network. Private: includes FFmpeg.
#pragma once

#include <filesystem>
#include <string>

#include "engine/media/detail/FFmpeg.h"

namespace slideengine::media {

// The local path of a document URL; throws MediaError for anything but a local file:// URL.
std::filesystem::path pathFromUrl(const std::string& url);

// Opens and probes a local regular file; throws MediaError (with the path, the
// reason and the library's text) when the file is missing, a folder, not a
// regular file, unreadable, empty, not media at all, of a refused format or
// damaged.
ff::InputPtr openInput(const std::filesystem::path& path);

// The first stream of a type, or -1.
int firstStream(const AVFormatContext* input, AVMediaType type);

} // namespace slideengine::media
