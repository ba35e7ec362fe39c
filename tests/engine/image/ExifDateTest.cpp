// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/ExifDate.h"

#include "tests/engine/image/LocalTimeZone.h"

#include <gtest/gtest.h>

#include <string>

namespace slideengine {
namespace {

using namespace std::string_literals;

// Checks how EXIF date text becomes an optional time, and that bytes which are not a usable EXIF
// block give none. A table pairs each text with a time zone and the expected Unix time; the loop
// sets the zone, parses, and compares through fromUnixTime, so the table needs no knowledge of the
// epoch used by the parser.
struct ParseCase {
    const char* zone;
    std::string text;
    std::optional<long long> unixSeconds;
};

TEST(ExifDate, ParsesExactFormatAsLocalWallClockTime) {
    // POSIX zone strings need no time zone database: UTC+7 all year, and
    // central Europe with summer time.
    const char* hanoi = "ICT-7";
    // POSIX offsets count westward, so the minus sign means ahead of UTC: 10:00 under ICT-7 is
    // 03:00 UTC.
    const char* berlin = "CET-1CEST,M3.5.0,M10.5.0/3";
    // The s suffix keeps embedded NUL bytes, which a plain literal would cut off. Trailing NULs
    // are accepted, text after one is not.
    const ParseCase cases[] = {
        {hanoi, "2021:05:01 10:00:00", 1619838000},
        {hanoi, "2021:05:01 10:00:00\0"s, 1619838000},
        {hanoi, " \t2021:05:01 10:00:00\n\0\0"s, 1619838000},
        {hanoi, "2024:02:29 19:00:00", 1709208000},
        {berlin, "2021:05:01 10:00:00", 1619856000}, // summer time, UTC+2
        {berlin, "2021:01:15 10:00:00", 1610701200}, // winter time, UTC+1
        {hanoi, "2021-05-01 10:00:00", std::nullopt},
        {hanoi, "2021:05:01T10:00:00", std::nullopt},
        {hanoi, "2021:05:01 10:00", std::nullopt},
        {hanoi, "2021:5:1 10:00:00", std::nullopt},
        {hanoi, "2021:05:01 10:00:00 +07", std::nullopt},
        {hanoi, "2021:05:01 10:00:00\0junk"s, std::nullopt},
        {hanoi, "2021:13:01 10:00:00", std::nullopt},
        {hanoi, "2021:02:29 10:00:00", std::nullopt},
        {hanoi, "2021:04:31 10:00:00", std::nullopt},
        {hanoi, "2021:05:01 24:00:00", std::nullopt},
        {hanoi, "2021:05:01 10:60:00", std::nullopt},
        {hanoi, "0000:00:00 00:00:00", std::nullopt}, // what cameras write when they do not know
        {hanoi, "    :  :     :  :  ", std::nullopt},
        {hanoi, "", std::nullopt},
        {hanoi, "\0\0\0"s, std::nullopt},
    };
    for (const ParseCase& c : cases) {
        // The zone must be in place before parse(), which reads the text as local time.
        test::LocalTimeZone zone(c.zone);
        SCOPED_TRACE(testing::Message() << c.zone << " \"" << c.text << "\" (" << c.text.size() << " bytes)");
        std::optional<double> parsed = exifdate::parse(c.text);
        if (!c.unixSeconds) {
            EXPECT_FALSE(parsed.has_value());
        } else {
            ASSERT_TRUE(parsed.has_value());
            EXPECT_EQ(*parsed, exifdate::fromUnixTime(*c.unixSeconds));
        }
    }
}

TEST(ExifDate, BlocksThatAreNotExifGiveNoDate) {
    const std::string notExif = "definitely not an EXIF block";
    EXPECT_FALSE(exifdate::captureDate(nullptr, 0).has_value());
    EXPECT_FALSE(exifdate::captureDate(notExif.data(), notExif.size()).has_value());
    // Ten bytes: the EXIF prefix and a big-endian TIFF mark, ending before the offset of the first
    // directory.
    EXPECT_FALSE(exifdate::captureDate("Exif\0\0MM\0*"s.data(), 10).has_value());
}

} // namespace
} // namespace slideengine
