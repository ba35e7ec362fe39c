// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/model/OverlayAnchor.h"

#include <gtest/gtest.h>

using namespace slideengine;

namespace {

// Runs one table through the anchor list, the unit positions and the raw names in both directions.
// Rows are compared with allOverlayAnchors by index, so the order of that list is fixed too.
TEST(OverlayAnchor, UnitPlacesAndCorners) {
    // x grows to the right and y downwards: topLeft is (0, 0), center (0.5, 0.5) and bottomRight
    // (1, 1).
    struct Case { OverlayAnchor anchor; const char* raw; double x, y; };
    const Case cases[] = {
        {OverlayAnchor::topLeft, "topLeft", 0, 0},        {OverlayAnchor::top, "top", 0.5, 0},
        {OverlayAnchor::topRight, "topRight", 1, 0},      {OverlayAnchor::left, "left", 0, 0.5},
        {OverlayAnchor::center, "center", 0.5, 0.5},      {OverlayAnchor::right, "right", 1, 0.5},
        {OverlayAnchor::bottomLeft, "bottomLeft", 0, 1},  {OverlayAnchor::bottom, "bottom", 0.5, 1},
        {OverlayAnchor::bottomRight, "bottomRight", 1, 1},
    };
    // Must stop the test on a mismatch, because the loop uses the table's size to index
    // allOverlayAnchors.
    ASSERT_EQ(std::size(cases), allOverlayAnchors.size());
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(allOverlayAnchors[i], cases[i].anchor);
        EXPECT_EQ(unit(cases[i].anchor), (Vec2{cases[i].x, cases[i].y})) << cases[i].raw;
        EXPECT_EQ(rawValue(cases[i].anchor), cases[i].raw);
        EXPECT_EQ(overlayAnchorFromRawValue(cases[i].raw), cases[i].anchor);
    }
    // An unknown name gives no value instead of falling back to some anchor.
    EXPECT_EQ(overlayAnchorFromRawValue("middle"), std::nullopt);
    const std::array<OverlayAnchor, 4> corners{OverlayAnchor::topLeft, OverlayAnchor::topRight,
                                               OverlayAnchor::bottomLeft, OverlayAnchor::bottomRight};
    EXPECT_EQ(overlayAnchorCorners, corners);
}

} // namespace
