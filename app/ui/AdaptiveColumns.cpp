// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/AdaptiveColumns.h"

#include <algorithm>
#include <cmath>

namespace velmora {

AdaptiveColumns AdaptiveColumns::fit(double available, double least, double greatest, double spacing) {
    // Nonsense sizes (a panel laid out before it has a width) still give one usable column.
    if (!std::isfinite(available) || available < 0) available = 0;
    if (!std::isfinite(spacing) || spacing < 0) spacing = 0;
    if (!std::isfinite(least) || least < 1) least = 1;
    if (!std::isfinite(greatest) || greatest < least) greatest = least;
    const double fitting = std::floor((available + spacing) / (least + spacing));
    const int count = fitting >= 1 ? static_cast<int>(std::min(fitting, 10000.0)) : 1;
    const double width = std::min(greatest, (available - (count - 1) * spacing) / count);
    return {count, std::max(0.0, width)};
}

} // namespace velmora
