// SPDX-License-Identifier: GPL-3.0-or-later
// The mirrored peak envelope of a song drawn over a stretch of the video: sampled
// every 2.5 px from the left edge, each sample the loudest peak of the stretch of
// peaks its step covers, mirrored about the middle line and closed. A sample quieter
// than half a pixel stays half a pixel, so silence draws as a 1 px line.
#pragma once

#include <vector>

#include <QPainterPath>
#include <QRectF>

namespace velmora {

struct WaveformShape {
    std::vector<float> peaks; // 0 to 1
    double totalDuration = 0; // seconds the rectangle's width stands for
    double musicDuration = 0; // the song's length
    bool loop = false;        // without it, sampling stops where the song ends
    double scale = 1;

    static constexpr double step = 2.5;

    // Empty without peaks, lengths or a rectangle wider than 1 px.
    QPainterPath path(const QRectF& rect) const;
};

} // namespace velmora
