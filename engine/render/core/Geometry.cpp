// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/core/Geometry.h"

#include <cmath>

namespace slideengine {

AffineTransform AffineTransform::inverted() const {
    const double det = determinant();
    // The negated test also sends a NaN determinant down this branch.
    if (!(std::fabs(det) > 1e-300)) return {0, 0, 0, 0, 1e30, 1e30};
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The old shift goes through the inverted matrix, negated: scale 2 with tx 6 gives 0.5 and -3.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

} // namespace slideengine
