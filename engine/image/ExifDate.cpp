// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ExifDate.h"

#include <libexif/exif-data.h>
#include <tiffio.h>

#include <ctime>
#include <memory>
#include <string>

namespace slideengine::exifdate {

namespace {

// NUL counts as blank because EXIF text normally ends in one, and asciiEntry includes it in the
// length.
bool isTrimmed(char c) {
    return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The result points into the caller's text. Text made only of blanks becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

// Digits at [at, at + count) as a number, or -1.
int digits(std::string_view text, size_t at, size_t count) {
    // There is no bounds check: at + count must lie within text. parse calls this only after it
    // has checked the length of 19.
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        // Signs and spaces are refused as well, so " 5" gives -1.
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // By this rule 2000 is a leap year and 1900 is not.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // month must be 1 to 12, as it indexes the table; parse checks that first.
    return month == 2 && leap ? 29 : days[month - 1];
}

struct TiffClose {
    void operator()(TIFF* tiff) const { TIFFClose(tiff); }
};

struct ExifDataUnref {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};

// The text of an ASCII entry, or nothing when the tag is absent or not text.
std::optional<std::string_view> asciiEntry(ExifData* data, ExifIfd ifd, ExifTag tag) {
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry || entry->format != EXIF_FORMAT_ASCII || !entry->data) return std::nullopt;
    // The length is passed on because the data need not end in a NUL. The view is valid only while
    // the ExifData lives.
    return std::string_view(reinterpret_cast<const char*>(entry->data), entry->size);
}

} // namespace

double fromUnixTime(long long seconds, long nanoseconds) {
    constexpr long long unixTimeOf2001 = 978307200;
    // Times before 2001 come out negative. 978307201 s and 500000000 ns give 1.5.
    return static_cast<double>(seconds - unixTimeOf2001) + static_cast<double>(nanoseconds) * 1e-9;
}

// The text names no time zone, so it is read as local time of the machine: the same text gives
// different results in different zones.
std::optional<double> parse(std::string_view text) {
    text = trim(text);
    // yyyy:MM:dd HH:mm:ss, nothing more, nothing less.
    if (text.size() != 19 || text[4] != ':' || text[7] != ':' || text[10] != ' ' || text[13] != ':' ||
        text[16] != ':')
        return std::nullopt;
    int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    int hour = digits(text, 11, 2), minute = digits(text, 14, 2), second = digits(text, 17, 2);
    // A -1 from digits fails these tests too. The placeholder "0000:00:00 00:00:00" is refused for
    // its month 0.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // mktime would not refuse such a day but carry it over, turning 30 February 2023 into 2 March.
    if (day > daysInMonth(year, month)) return std::nullopt;

    std::tm wall{};
    wall.tm_year = year - 1900;
    wall.tm_mon = month - 1;
    wall.tm_mday = day;
    wall.tm_hour = hour;
    wall.tm_min = minute;
    wall.tm_sec = second;
    wall.tm_isdst = -1; // let the time zone rules say whether summer time applies
    std::time_t moment = std::mktime(&wall);
    // -1 is mktime's failure value but also the last second before 1970 in UTC. tm_yday starts at
    // 0 and is filled in on success, so year 69 with day 364 (31 December 1969) shows a real time.
    if (moment == static_cast<std::time_t>(-1) && !(wall.tm_year == 69 && wall.tm_yday == 364))
        return std::nullopt;
    return fromUnixTime(static_cast<long long>(moment));
}

std::optional<double> captureDate(const void* exifBlock, std::size_t size) {
    if (!exifBlock || size == 0) return std::nullopt;
    // Created empty, rather than directly from the block, so that the option can be changed before
    // anything is loaded.
    std::unique_ptr<ExifData, ExifDataUnref> data(exif_data_new());
    if (!data) return std::nullopt;
    // Following the standard would make libexif add the mandatory tags it finds
    // missing, among them a DateTime of today; only what the file holds counts.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), static_cast<const unsigned char*>(exifBlock),
                        static_cast<unsigned int>(size));

    // The three views point into data, which lives until the return; the result is a plain number.
    return chooseCaptureDate(asciiEntry(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL),
                             asciiEntry(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_DIGITIZED),
                             asciiEntry(data.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME));
}

std::optional<double> chooseCaptureDate(std::optional<std::string_view> original,
                                        std::optional<std::string_view> digitized,
                                        std::optional<std::string_view> tiffDateTime) {
    std::optional<double> result;
    // Digitized stands in only when original is absent. If original is present but unreadable, the
    // next to be tried is tiffDateTime, not digitized.
    std::optional<std::string_view> first = original ? original : digitized;
    if (first) result = parse(*first);
    if (!result && tiffDateTime) result = parse(*tiffDateTime);
    return result;
}

std::optional<double> tiffCaptureDate(const std::filesystem::path& path) {
    std::unique_ptr<TIFF, TiffClose> tiff(TIFFOpen(path.c_str(), "r"));
    if (!tiff) return std::nullopt;
    // Copied out before the EXIF directory replaces the current one.
    std::optional<std::string> dateTime, original, digitized;
    char* text = nullptr;
    if (TIFFGetField(tiff.get(), TIFFTAG_DATETIME, &text) == 1 && text) dateTime = text;
    uint64_t exifOffset = 0;
    // If the EXIF directory is absent or unreadable, the date from the main directory can still be
    // used.
    if (TIFFGetField(tiff.get(), TIFFTAG_EXIFIFD, &exifOffset) == 1 && exifOffset != 0 &&
        TIFFReadEXIFDirectory(tiff.get(), exifOffset) == 1) {
        // The return value must be tested, not just text: for an absent tag, text can still hold
        // the pointer from an earlier call.
        if (TIFFGetField(tiff.get(), EXIFTAG_DATETIMEORIGINAL, &text) == 1 && text) original = text;
        if (TIFFGetField(tiff.get(), EXIFTAG_DATETIMEDIGITIZED, &text) == 1 && text) digitized = text;
    }
    // The views refer to the strings above, which outlive the call below.
    auto view = [](const std::optional<std::string>& s) -> std::optional<std::string_view> {
        if (!s) return std::nullopt;
        return std::string_view(*s);
    };
    return chooseCaptureDate(view(original), view(digitized), view(dateTime));
}

} // namespace slideengine::exifdate
