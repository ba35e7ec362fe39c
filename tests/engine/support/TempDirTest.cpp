// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using velmora::test::TempDir;

// Writes and reads back a nested file, then checks that leaving the scope deleted the directory
// with everything in it.
TEST(TempDir, RemovesItsTreeWhenDone) {
    std::filesystem::path kept;
    {
        TempDir dir;
        kept = dir.path();
        velmora::test::writeFile(dir / "a/b/c.txt", "x");
        EXPECT_EQ(velmora::test::readFile(dir / "a/b/c.txt"), "x");
    }
    EXPECT_FALSE(std::filesystem::exists(kept));
}
