// SPDX-License-Identifier: GPL-3.0-or-later
// Reading colours back from a grabbed control.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>

namespace velmora::test {

inline QImage grabbed(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline int distance(const QColor& a, const QColor& b) {
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// `top` drawn at `opacity` over `under`.
inline QColor over(const QColor& under, const QColor& top, double opacity) {
    const auto mix = [&](int u, int t) { return int(std::lround(u + (t - u) * opacity)); };
    return {mix(under.red(), top.red()), mix(under.green(), top.green()), mix(under.blue(), top.blue())};
}

// The pixel of `area` that differs most from `ground`: the core of a glyph or a text.
inline QColor inkIn(const QImage& image, const QRect& area, const QColor& ground) {
    QColor best = ground;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (distance(c, ground) > distance(best, ground)) best = c;
        }
    return best;
}

// How much is drawn over `ground`: the sum of every pixel's difference from it.
inline double ink(const QImage& image, const QColor& ground) {
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += distance(image.pixelColor(x, y), ground);
    return sum;
}

// The columns that differ clearly from `ground` (more than an edge pixel's sliver), as a width.
inline int inkWidth(const QImage& image, const QColor& ground) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (distance(image.pixelColor(x, y), ground) > 12) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

} // namespace velmora::test
