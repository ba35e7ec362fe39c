// SPDX-License-Identifier: GPL-3.0-or-later
// The envelope of the music under the timeline: one column per 2.5 pixels, each the
// loudest peak the column covers, mirrored about the middle into one closed shape.
// The lane is the slideshow's length; the music fills it from the start, repeats when
// looping and stops where it ends otherwise. Pure: the same inputs give the same path.
#pragma once

#include <vector>

#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QRectF>

namespace velmora {

struct WaveformShape {
    static constexpr double columnStep = 2.5;

    std::vector<float> peaks; // 0…1, evenly over the music
    double totalDuration = 0; // seconds of slideshow the lane stands for
    double musicDuration = 0; // seconds of music
    bool loop = false;
    double scale = 1; // share of the half height a peak of 1 reaches

    // Empty for no peaks, a non-positive or non-finite duration, or a rectangle too narrow or endless.
    QPainterPath path(const QRectF& rect) const;
    // The top points of path(rect), left to right: what fillColumns draws through.
    static std::vector<QPointF> tops(const QPainterPath& path);

    // The share of the lane one pass of the music covers, 1 when unknown.
    static double share(double totalDuration, double musicDuration);
    // x of each place the music starts again, for marks at least 6 pixels apart.
    static std::vector<double> loopMarks(double width, double totalDuration, double musicDuration, bool loop);

    // Blends the envelope through tops (a path's top points, left to right, mirrored
    // about midY) in colour over image, a premultiplied ARGB32 image of device pixels
    // whose pixel (0, 0) has its top left corner at (left, top) in the tops'
    // coordinates, ratio device pixels to a unit; columns whose centre lies beyond
    // right stay untouched. Each pixel takes its share of the column between the two
    // edges: the painter's antialiased polygon fill, without its spans handed to
    // worker threads and waited for on every paint.
    static void fillColumns(QImage& image, double left, double top, double ratio,
                            const std::vector<QPointF>& tops, double midY, const QColor& colour,
                            double right);
};

} // namespace velmora
