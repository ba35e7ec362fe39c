// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/WaveformShape.h"

#include <algorithm>
#include <cmath>

namespace velmora {

QPainterPath WaveformShape::path(const QRectF& rect) const {
    QPainterPath outline;
    const double width = rect.width();
    if (peaks.empty() || !(totalDuration > 0) || !(musicDuration > 0) || !(width > 1)) return outline;
    const auto count = static_cast<long long>(peaks.size());
    const double middle = rect.center().y();
    const double reach = rect.height() / 2 - 1;
    const double binLength =
        std::floor(totalDuration * step / width / musicDuration * static_cast<double>(count));
    const long long bin = std::clamp(static_cast<long long>(std::min(binLength, 1e15)), 1LL, count);
    std::vector<QPointF> top;
    for (double x = rect.left(); x <= rect.right(); x += step) {
        double time = totalDuration * (x - rect.left()) / width;
        if (!loop && time > musicDuration) break;
        time = std::fmod(time, musicDuration);
        const auto index =
            std::min(static_cast<long long>(time / musicDuration * static_cast<double>(count)), count - 1);
        const auto end = std::min(index + bin, count);
        const float value = *std::max_element(peaks.begin() + index, peaks.begin() + end);
        const double a = reach * value * scale;
        top.emplace_back(x, a < 0.5 ? middle - 0.5 : middle - a);
    }
    if (top.empty()) return outline;
    outline.moveTo(top.front());
    for (std::size_t i = 1; i < top.size(); ++i)
        outline.lineTo(top[i]);
    for (auto point = top.rbegin(); point != top.rend(); ++point)
        outline.lineTo(point->x(), 2 * middle - point->y());
    outline.closeSubpath();
    return outline;
}

} // namespace velmora
