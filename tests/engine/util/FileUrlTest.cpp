// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/util/FileUrl.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace slideengine;

// Checks that paths survive the trip to a file URL and back, that URLs which do not name a local
// file are refused, and that isRegularFile goes by what is on disk.
TEST(FileUrl, RoundTripsPathsWithSpacesAndVietnamese) {
    // Unescaped, the # and ? would start a fragment or a query, and the lone % would read as a
    // broken escape.
    for (std::string path : {"/tmp/a b/ảnh 01.jpg", "/x/100%.png", "/a/#b?c.jpg", "/"}) {
        auto url = fileUrlFromPath(path);
        auto back = localPathFromUrl(url);
        // Stops here on an empty result, which the next line would otherwise dereference.
        ASSERT_TRUE(back) << url;
        EXPECT_EQ(back->string(), path) << url;
    }
}

TEST(FileUrl, RefusesAnythingButLocalFiles) {
    struct Case { const char* url; bool accepted; };
    const Case cases[] = {
        {"file:///tmp/a.jpg", true},
        {"FILE:///tmp/a.jpg", true},
        {"file://localhost/tmp/a.jpg", true},
        {"file://server/share/a.jpg", false},
        {"http://example.com/a.jpg", false},
        {"https:///tmp/a.jpg", false},
        {"/tmp/a.jpg", false},
        {"file:relative.jpg", false},
        {"file:///tmp/a%00.jpg", false},
        {"file:///tmp/a%2", false},
        {"file:///tmp/a%zz.jpg", false},
        {"file:///tmp/a.jpg?x=1", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(localPathFromUrl(c.url).has_value(), c.accepted) << c.url;
}

TEST(FileUrl, OnlyRegularFilesCountAsFiles) {
    velmora::test::TempDir dir;
    velmora::test::writeFile(dir / "photo.jpg", "x");
    // Must succeed, or the check on x.jpg below would pass merely because the file is missing. The
    // pipe has a photo's name, so the name alone cannot decide.
    ASSERT_EQ(mkfifo((dir / "x.jpg").c_str(), 0600), 0);
    EXPECT_TRUE(isRegularFile(dir / "photo.jpg"));
    EXPECT_FALSE(isRegularFile(dir / "x.jpg"));
    EXPECT_FALSE(isRegularFile(dir.path()));
    EXPECT_FALSE(isRegularFile(dir / "missing.jpg"));
}
