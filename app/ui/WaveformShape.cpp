// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/WaveformShape.h"

#include <algorithm>
#include <cmath>

namespace velmora {

QPainterPath WaveformShape::path(const QRectF& rect) const {
    const double T = totalDuration, M = musicDuration;
    const auto n = static_cast<long long>(peaks.size());
    // Integer conversions below are undefined for infinities and NaN.
    // An endless rectangle would never end the walk over its columns.
    if (n == 0 || !std::isfinite(T) || !std::isfinite(M) || T <= 0 || M <= 0 || !(rect.width() > 1) ||
        !std::isfinite(rect.width()) || !std::isfinite(rect.height()) || !std::isfinite(rect.left()))
        return {};
    const double half = rect.height() * 0.5 - 1, midY = rect.center().y();
    const double nd = static_cast<double>(n);
    // Peaks one column covers; a tiny M makes this huge, so clamp while still a double.
    const double span = std::clamp(T * (columnStep / rect.width()) / M * nd, 1.0, nd);
    const auto count = static_cast<long long>(span);
    std::vector<QPointF> tops;
    for (double x = rect.left(); x <= rect.right(); x += columnStep) {
        const double t = T * (x - rect.left()) / rect.width();
        if (!loop && t > M) break;
        // Without looping t = M is the music's end, the last peak, not the first again.
        const double phase = (!loop && t >= M) ? M : std::fmod(t, M);
        const double position = std::clamp(phase / M * nd, 0.0, nd - 1);
        const auto start = static_cast<long long>(position);
        const auto end = std::min(start + count, n);
        float v = 0;
        for (long long i = start; i < end; ++i)
            v = std::max(v, peaks[static_cast<std::size_t>(i)]);
        const double a = half * v * scale;
        tops.emplace_back(x, a >= 0.5 ? midY - a : midY - 0.5);
    }
    QPainterPath shape;
    if (tops.empty()) return shape;
    shape.moveTo(tops.front());
    for (std::size_t i = 1; i < tops.size(); ++i)
        shape.lineTo(tops[i]);
    for (auto it = tops.rbegin(); it != tops.rend(); ++it)
        shape.lineTo(it->x(), 2 * midY - it->y());
    shape.closeSubpath();
    return shape;
}

double WaveformShape::share(double totalDuration, double musicDuration) {
    if (!std::isfinite(totalDuration) || !std::isfinite(musicDuration) || totalDuration <= 0 ||
        musicDuration <= 0)
        return 1;
    return std::min(musicDuration / totalDuration, 1.0);
}

std::vector<double> WaveformShape::loopMarks(double width, double totalDuration, double musicDuration,
                                             bool loop) {
    std::vector<double> marks;
    const double f = share(totalDuration, musicDuration);
    const double pitch = width * f;
    if (!loop || f >= 1 || !(pitch > 6)) return marks;
    for (int k = 1; k * pitch < width; ++k)
        marks.push_back(k * pitch);
    return marks;
}

std::vector<QPointF> WaveformShape::tops(const QPainterPath& path) {
    // The shape runs along its top points, back along their mirror and closes.
    const int count = (path.elementCount() - 1) / 2;
    std::vector<QPointF> points;
    points.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        points.emplace_back(path.elementAt(i).x, path.elementAt(i).y);
    return points;
}

void WaveformShape::fillColumns(QImage& image, double left, double top, double ratio,
                                const std::vector<QPointF>& tops, double midY, const QColor& colour,
                                double right) {
    if (tops.size() < 2 || image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied ||
        !(ratio > 0) || !std::isfinite(ratio) || !std::isfinite(left) || !std::isfinite(top) ||
        !std::isfinite(midY))
        return;
    // Premultiplied source over in 8.8 fixed point; a fully covered pixel, the most
    // common one, uses the colour's own blend.
    struct Blend {
        int source[4]; // premultiplied R, G, B, A
        int keep;      // share of the destination kept, of 256
    };
    const auto blendFor = [&colour](double share) {
        const double a = colour.alphaF() * share;
        return Blend{{static_cast<int>(colour.redF() * a * 255 + 0.5),
                      static_cast<int>(colour.greenF() * a * 255 + 0.5),
                      static_cast<int>(colour.blueF() * a * 255 + 0.5), static_cast<int>(a * 255 + 0.5)},
                     static_cast<int>((1 - a) * 256 + 0.5)};
    };
    const auto apply = [](QRgb* pixel, const Blend& b) {
        const QRgb was = *pixel;
        // Rounding both parts up could make 256, which would wrap.
        const auto over = [&b](int channel, int value) {
            return std::min(255, b.source[channel] + ((value * b.keep) >> 8));
        };
        *pixel = qRgba(over(0, qRed(was)), over(1, qGreen(was)), over(2, qBlue(was)), over(3, qAlpha(was)));
    };
    const Blend full = blendFor(1);
    QRgb fullIn = 0, fullOut = 0;
    apply(&fullOut, full);
    const double first = tops.front().x(), last = std::min(tops.back().x(), right);
    const int height = image.height();
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    std::size_t k = 0;
    for (int c = 0; c < image.width(); ++c) {
        const double x = left + (c + 0.5) / ratio;
        if (x < first) continue;
        if (x > last) break;
        // The columns run left to right: the segment under x only moves on.
        while (k + 2 < tops.size() && tops[k + 1].x() < x)
            ++k;
        const QPointF a = tops[k], b = tops[k + 1];
        const double t = b.x() > a.x() ? std::clamp((x - a.x()) / (b.x() - a.x()), 0.0, 1.0) : 0;
        const double y = a.y() + (b.y() - a.y()) * t;
        const double from = (y - top) * ratio, to = (2 * midY - y - top) * ratio;
        if (!(from < to)) continue;
        const int firstRow = static_cast<int>(std::clamp(std::floor(from), 0.0, static_cast<double>(height)));
        const int endRow = static_cast<int>(std::clamp(std::ceil(to), 0.0, static_cast<double>(height)));
        for (int r = firstRow; r < endRow; ++r) {
            const double cover = std::min(r + 1.0, to) - std::max(static_cast<double>(r), from);
            if (cover <= 0) continue;
            auto* pixel = reinterpret_cast<QRgb*>(bits + r * stride) + c;
            if (cover < 1) {
                apply(pixel, blendFor(cover));
            } else if (*pixel == fullIn) {
                // Inside a layer most pixels under it are alike: reuse the last result.
                *pixel = fullOut;
            } else {
                fullIn = *pixel;
                apply(pixel, full);
                fullOut = *pixel;
            }
        }
    }
}

} // namespace velmora
