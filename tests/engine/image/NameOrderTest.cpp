// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/image/NameOrder.h"

#include <gtest/gtest.h>

namespace slideengine {
namespace {

// Holds nameorder::compare to a table of name pairs, by sign only, and nameorder::sortKey to the
// same order. Pairs are run in both directions, so a row also covers its mirror image. A second
// test feeds in bytes that are not UTF-8.
struct OrderCase {
    const char* a;
    const char* b;
    int sign; // of compare(a, b)
};

// Reduces an int to -1, 0 or 1, so a compare result of 7 matches a table entry of 1.
int signOf(int value) {
    return (value > 0) - (value < 0);
}

TEST(NameOrder, ComparesLikeAFileBrowser) {
    const OrderCase cases[] = {
        {"IMG_2.jpg", "IMG_10.jpg", -1},   {"IMG_2.jpg", "img_10.jpg", -1},
        {"img_10.jpg", "IMG_2.jpg", 1},    {"photo9.jpg", "photo10.jpg", -1},
        {"photo010.jpg", "photo9.jpg", 1}, // digit runs by value, not by text
        {"2.jpg", "10.jpg", -1},           {"a.jpg", "A.JPG", 0},
        {"Holiday.jpg", "holiday.jpg", 0}, {"apple.jpg", "Banana.jpg", -1},
        {"Apple.jpg", "banana.jpg", -1},   {"01_landscape_3x2.jpg", "02_portrait_2x3.jpg", -1},
        {"ảnh 2.jpg", "ảnh 10.jpg", -1},   {"Ảnh.jpg", "ảnh.jpg", 0},
        {"anh.jpg", "ảnh.jpg", -1}, // accents count, after the plain letter
        {"ảnh.jpg", "bánh.jpg", -1},       {"", "a.jpg", -1},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(signOf(nameorder::compare(c.a, c.b)), c.sign);
        EXPECT_EQ(signOf(nameorder::compare(c.b, c.a)), -c.sign);
        // The key order is the comparison.
        std::string ka = nameorder::sortKey(c.a), kb = nameorder::sortKey(c.b);
        // A sign of 0 demands identical keys, so "a.jpg" and "A.JPG" must produce the same string.
        EXPECT_EQ((ka > kb) - (ka < kb), c.sign);
    }
}

TEST(NameOrder, InvalidUtf8StillGetsAStablePlace) {
    // The bytes 0xff and 0xfe never occur in valid UTF-8. Dropping them would make this name equal
    // "bad.jpg".
    const std::string broken = "bad\xff\xfe.jpg";
    EXPECT_EQ(nameorder::compare(broken, broken), 0);
    EXPECT_NE(nameorder::compare(broken, "bad.jpg"), 0);
}

} // namespace
} // namespace slideengine
