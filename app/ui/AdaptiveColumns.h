// SPDX-License-Identifier: GPL-3.0-or-later
// Columns of a grid whose cells are between a least and a greatest width: as many
// columns as fit at the least width, each as wide as the width then allows, at most
// the greatest. The browser and the grid lay their cells out with it.
#pragma once

namespace velmora {

struct AdaptiveColumns {
    int count = 1;
    double width = 0;

    // n = max(1, floor((W + s) / (min + s))), width = min(max, (W - (n - 1) s) / n).
    static AdaptiveColumns fit(double available, double least, double greatest, double spacing);
};

} // namespace velmora
