// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace slideengine {

// A width and height in pixels, as doubles.
struct Size {
    double width = 0;
    double height = 0;

    friend bool operator==(const Size&, const Size&) = default;
};

} // namespace slideengine
