// SPDX-License-Identifier: GPL-3.0-or-later
// Photo discovery, metadata and the one decoder of photo pixels. Stateless:
// every function may be called from any thread at the same time.
//
// Photos are named by URL string; only local file: URLs are read, anything else
// is unreadable. A name that is not a regular file (a FIFO or device node named
// x.jpg) is never opened, so no call here can block on it.
#pragma once

#include "engine/image/ImageInfo.h"
#include "engine/media/FailureReason.h"
#include "engine/render/core/Image.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace slideengine::ImageLoader {

// Lower-case extensions that count as photos: jpg jpeg png heic heif tif tiff webp.
const std::set<std::string>& supportedExtensions();

// URLs of the folder's immediate entries whose extension (any case) is supported,
// hidden names left out, in directory order (callers sort). Only the name is
// tested: a subfolder named album.jpg is listed. Throws
// std::filesystem::filesystem_error for a missing or unreadable folder or a
// folder URL that is not a local file URL.
std::vector<std::string> listImages(const std::string& folderUrl);

// The photo's size as shown (width and height swapped for EXIF orientations 5-8),
// its capture date (EXIF DateTimeOriginal, else DateTimeDigitized, else TIFF
// DateTime, read as local wall-clock time) and its file modification date.
// Reads headers only. Nothing for anything that is not a readable image with a
// positive size. Never throws.
std::optional<ImageInfo> info(const std::string& url);

// A stable ascending sort. name: by file name, case-insensitive, digit runs
// compared by value (IMG_2 before img_10). date: by capture date, else file
// date, undated photos first; equal dates fall back to the name order.
std::vector<ImageInfo> sorted(std::vector<ImageInfo> infos, ImageOrder order);

// The photo decoded from its full image (never an embedded preview), turned
// upright, converted to sRGB from an embedded ICC profile, and reduced so that
// its longer side is at most maxPixelSize (never enlarged). JPEG is decoded at a
// reduced scale when that suffices. Nothing when the file cannot be decoded or
// maxPixelSize < 1, also when the file ends before its last row. Never throws.
// libvips' own text of a failure goes to the log on stderr.
std::optional<Image8> loadDownsampled(const std::string& url, int maxPixelSize);

// Why a photo that failed to load cannot be read: missing, a folder, not a
// regular file, unreadable, empty, of a format no loader knows, else damaged.
// Never throws.
FailureReason unreadableReason(const std::string& url);

} // namespace slideengine::ImageLoader
