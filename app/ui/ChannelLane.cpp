// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ChannelLane.h"

#include <algorithm>
#include <cmath>

#include <QMouseEvent>
#include <QPainter>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/CyclePosition.h"
#include "app/ui/WaveformShape.h"

namespace velmora {

namespace {

long long g_pathBuilds = 0; // main thread only

QColor withAlpha(QColor colour, double opacity) {
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

} // namespace

ChannelLane::ChannelLane(AppModel& model, std::vector<float> peaks, double music, double total,
                         QWidget* parent)
    : QWidget(parent), m_model(model), m_peaks(std::move(peaks)), m_music(music), m_total(total),
      m_overlay(new PlayedOverlay(model, *this)) {
    setFixedHeight(laneHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName({});
}

void ChannelLane::setTotal(double total) {
    if (total == m_total) return;
    m_total = total;
    m_overlay->update();
}

long long ChannelLane::pathBuilds() {
    return g_pathBuilds;
}

QPainterPath ChannelLane::wave(double scale) const {
    return WaveformShape{m_peaks, m_music, m_music, false, scale}.path(QRectF(rect()));
}

void ChannelLane::buildPaths() const {
    if (m_pathSize == size()) return;
    m_pathSize = size();
    m_full = wave(1.0);
    m_inner = wave(0.55);
    ++g_pathBuilds;

    const qreal ratio = devicePixelRatioF();
    // Both envelopes blended column by column into one image: filling the two
    // antialiased shapes with the painter took about 10 ms a lane.
    const std::vector<QPointF> fullTops = WaveformShape::tops(m_full);
    const std::vector<QPointF> innerTops = WaveformShape::tops(m_inner);
    const auto waves = [&](const QColor& full, const QColor& inner) {
        QImage image((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        const double midY = height() / 2.0;
        WaveformShape::fillColumns(image, 0, 0, ratio, fullTops, midY, full, width());
        WaveformShape::fillColumns(image, 0, 0, ratio, innerTops, midY, inner, width());
        image.setDevicePixelRatio(ratio);
        return image;
    };
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), 12, 12);
    m_still = QPixmap(size() * ratio);
    m_still.setDevicePixelRatio(ratio);
    // Transparent outside the rounded edge, so the card shows in the corners.
    m_still.fill(Qt::transparent);
    {
        QPainter painter(&m_still);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(clip);
        painter.fillRect(rect(), Theme::well);
        painter.setPen(QPen(withAlpha(Theme::divider, 0.7), 1));
        for (int k = 1; k <= 9; ++k) {
            const double x = width() * k / 10.0;
            painter.drawLine(QPointF(x, 0), QPointF(x, height()));
        }
        for (int k = 1; k <= 3; ++k) {
            const double y = height() * k / 4.0;
            painter.drawLine(QPointF(0, y), QPointF(width(), y));
        }
        painter.drawImage(QPointF(0, 0),
                          waves(withAlpha(Theme::accent, 0.25), withAlpha(Theme::accent, 0.40)));
        painter.setClipping(false);
        painter.setPen(QPen(Theme::divider, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
    m_played = QPixmap(size() * ratio);
    m_played.setDevicePixelRatio(ratio);
    m_played.fill(Qt::transparent);
    {
        QPainter painter(&m_played);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipPath(clip);
        painter.drawImage(QPointF(0, 0), waves(withAlpha(Theme::accent, 0.4), Theme::accent));
    }
}

const QPixmap& ChannelLane::stillLayers() const {
    buildPaths();
    return m_still;
}

const QPixmap& ChannelLane::playedLayers() const {
    buildPaths();
    return m_played;
}

const QPainterPath& ChannelLane::fullWave() const {
    buildPaths();
    return m_full;
}

const QPainterPath& ChannelLane::innerWave() const {
    buildPaths();
    return m_inner;
}

std::optional<double> ChannelLane::seekTarget(double x) const {
    const double w = width();
    if (!(m_music > 0) || !(m_total > 0) || !(w > 0)) return std::nullopt;
    const double f = std::isnan(x) ? 0.0 : std::clamp(x / w, 0.0, 1.0);
    // The pass is found again from the playhead at every move, so a drag stays in its pass.
    const auto k = static_cast<double>(cyclePosition(m_model, m_music, m_total).cycle);
    return std::min({m_music * f + m_music * k, m_music * (k + 1) - 0.01, m_total - 0.01});
}

void ChannelLane::resizeEvent(QResizeEvent*) {
    m_overlay->setGeometry(rect());
}

void ChannelLane::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    if (const auto target = seekTarget(event->position().x())) m_model.seek(*target);
}

void ChannelLane::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) return;
    if (const auto target = seekTarget(event->position().x())) m_model.seek(*target);
}

void ChannelLane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, stillLayers());
}

PlayedOverlay::PlayedOverlay(AppModel& model, ChannelLane& lane)
    : QWidget(&lane), m_model(model), m_lane(lane) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    connect(&m_model, &AppModel::currentTimeChanged, this, qOverload<>(&QWidget::update));
    connect(&m_model, &AppModel::musicOptionsChanged, this, qOverload<>(&QWidget::update));
}

std::optional<double> PlayedOverlay::playedX() const {
    const double music = m_lane.music();
    if (!(music > 0)) return std::nullopt;
    const CyclePosition position = cyclePosition(m_model, music, m_lane.total());
    if (!position.t) return std::nullopt;
    return std::min(*position.t / music, 1.0) * m_lane.width();
}

void PlayedOverlay::paintEvent(QPaintEvent*) {
    const auto x = playedX();
    if (!x) return;
    QPainter painter(this);
    // The same two envelopes as the lane's, cut at the playhead: nothing is sampled here.
    const QPixmap& played = m_lane.playedLayers();
    const qreal ratio = played.devicePixelRatio();
    painter.drawPixmap(QRectF(0, 0, *x, height()), played, QRectF(0, 0, *x * ratio, played.height()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(*x - 0.75, 0, 1.5, height()), Theme::accent);
    painter.translate(*x, 7);
    painter.rotate(45);
    painter.fillRect(QRectF(-4, -4, 8, 8), Theme::accent);
}

} // namespace velmora
