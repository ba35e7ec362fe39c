// SPDX-License-Identifier: GPL-3.0-or-later
// Date rules of photo metadata. Internal to the image loader; the header is
// separate so the rules can be tested without crafting image files.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

namespace slideengine::exifdate {

// Dates are seconds since 2001-01-01 00:00:00 UTC, as in ImageInfo. This one is
// given as seconds and nanoseconds since 1970-01-01 00:00:00 UTC.
double fromUnixTime(long long seconds, long nanoseconds = 0);

// "yyyy:MM:dd HH:mm:ss" as wall-clock time in the local time zone, after trimming
// white space and NUL characters at both ends. Nothing unless the text matches
// exactly and names a real calendar time.
std::optional<double> parse(std::string_view text);

// The capture date from the three metadata strings that may hold one (absent:
// the tag is not there): DateTimeOriginal, else DateTimeDigitized when the
// original is absent (an unparsable original does not fall back to it), then
// the TIFF DateTime when still nothing.
std::optional<double> chooseCaptureDate(std::optional<std::string_view> original,
                                        std::optional<std::string_view> digitized,
                                        std::optional<std::string_view> tiffDateTime);

// The capture date held in an EXIF block (as stored in a JPEG APP1 segment,
// starting with "Exif\0\0"): DateTimeOriginal, else DateTimeDigitized when the
// original is absent (an unparsable original does not fall back), then the
// TIFF DateTime of the first image directory when still nothing.
std::optional<double> captureDate(const void* exifBlock, std::size_t size);

// The same for a TIFF file, whose own first directory holds DateTime and whose
// EXIF directory holds the other two. The file must be a regular file.
std::optional<double> tiffCaptureDate(const std::filesystem::path& path);

} // namespace slideengine::exifdate
