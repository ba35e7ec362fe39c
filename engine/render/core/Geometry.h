// SPDX-License-Identifier: GPL-3.0-or-later
// Plane geometry of the image core, in pixels with the origin at the bottom
// left and y upwards. Pixel (column i, j-th row from the bottom) covers the unit
// square [i, i+1] x [j, j+1]; its centre is (i + 0.5, j + 0.5).
#pragma once

namespace slideengine {

struct PointD {
    double x = 0;
    double y = 0;
};

struct RectD {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool isEmpty() const { return !(width > 0) || !(height > 0); }
};

// Maps (x, y) to (a x + c y + tx, b x + d y + ty).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform translation(double dx, double dy) { return {1, 0, 0, 1, dx, dy}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Scales by k about the point c.
    static AffineTransform scaleAbout(PointD c, double k) {
        return {k, 0, 0, k, c.x - k * c.x, c.y - k * c.y};
    }

    PointD apply(PointD p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // First this, then next.
    AffineTransform then(const AffineTransform& n) const {
        return {n.a * a + n.c * b, n.b * a + n.d * b,          n.a * c + n.c * d,
                n.b * c + n.d * d, n.a * tx + n.c * ty + n.tx, n.b * tx + n.d * ty + n.ty};
    }
    double determinant() const { return a * d - b * c; }
    // The inverse; a singular transform gives a transform that maps everything far away.
    AffineTransform inverted() const;
};

} // namespace slideengine
