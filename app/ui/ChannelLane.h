// SPDX-License-Identifier: GPL-3.0-or-later
// One channel of the music as a lane in the audio card: a light grid and the peak
// envelope over one play of the song. A click or a drag moves the playhead inside the
// loop pass that is playing. The played part and the playhead are a child of their
// own (PlayedOverlay), so playback repaints only that child; the lane's envelopes are
// built once per size and data.
#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

namespace velmora {

class AppModel;
class PlayedOverlay;

class ChannelLane final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int laneHeight = 96;

    ChannelLane(AppModel& model, std::vector<float> peaks, double music, double total,
                QWidget* parent = nullptr);

    // The video's length changes without the song's: the envelopes stay.
    void setTotal(double total);
    double music() const { return m_music; }
    double total() const { return m_total; }

    // The envelope at a scale in the current size, as both layers draw it.
    QPainterPath wave(double scale) const;
    // The cached envelopes at 1.0 and 0.55, built again only for a new size.
    const QPainterPath& fullWave() const;
    const QPainterPath& innerWave() const;
    // The lane's still layers and the played part's envelopes, drawn once per size and data,
    // so a playhead tick only copies pixels.
    const QPixmap& stillLayers() const;
    const QPixmap& playedLayers() const;

    // The seek a press or drag at x makes, or none when there is nothing to seek in.
    std::optional<double> seekTarget(double x) const;

    PlayedOverlay* overlay() const { return m_overlay; }

    // Envelope builds since the program started, for the checks that playback builds none.
    static long long pathBuilds();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void buildPaths() const;

    AppModel& m_model;
    std::vector<float> m_peaks;
    double m_music;
    double m_total;
    PlayedOverlay* m_overlay;
    mutable QSize m_pathSize; // the size the envelopes below were built for
    mutable QPainterPath m_full;
    mutable QPainterPath m_inner;
    mutable QPixmap m_still;
    mutable QPixmap m_played;
};

// The played part of the current pass and the playhead, over a lane; it takes no clicks.
class PlayedOverlay final : public QWidget {
    Q_OBJECT

  public:
    PlayedOverlay(AppModel& model, ChannelLane& lane);

    // Where the playhead stands, in pixels from the left; none when nothing is drawn.
    std::optional<double> playedX() const;
    QPainterPath wave(double scale) const { return m_lane.wave(scale); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    AppModel& m_model;
    ChannelLane& m_lane;
};

} // namespace velmora
