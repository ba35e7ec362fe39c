// SPDX-License-Identifier: GPL-3.0-or-later
// The centre of the audio workspace: the music's name and format, a ruler over one
// play of the song, a card with one lane per channel and a line comparing the song
// with the video, and the transport under it; without music, a way to choose some.
// Files dropped anywhere on it go to the model as a drop does elsewhere.
//
// Only the transport and the lanes' overlays follow the playhead; the rest is worked
// out again when the show, the music or its analysis changes.
#pragma once

#include <optional>

#include <QWidget>

#include "engine/audio/Waveform.h"

class QLabel;
class QVBoxLayout;

namespace velmora {

class AppModel;
class AudioTransport;
class Badge;
class ChannelLane;
class ElidedLabel;
class InspectorButton;

class AudioPanel final : public QWidget {
    Q_OBJECT

  public:
    explicit AudioPanel(AppModel& model, QWidget* parent = nullptr);

    // "Mono · 48 kHz · 16-bit · 00:03:20:00": the parts that are known.
    static QString specs(const std::optional<slideengine::Waveform::Detail>& detail, double music);
    // Ruler label i of six over a song of `music` seconds: "mm:ss.s", minutes not wrapped.
    static QString rulerLabel(double music, int i);
    static QString coverage(bool loop, double music, double total);
    // The "Lặp lại" badge: exactly when the coverage text is the looping one.
    static bool repeats(bool loop, double music, double total);

    QWidget* emptyState() const { return m_empty; }
    InspectorButton* chooseButton() const { return m_choose; }
    QWidget* content() const { return m_content; }
    ElidedLabel* fileName() const { return m_name; }
    Badge* loopBadge() const { return m_badge; }
    QLabel* specsLabel() const { return m_specs; }
    QList<QLabel*> rulerLabels() const { return m_ruler; }
    QWidget* spinner() const { return m_spinner; }
    QList<ChannelLane*> lanes() const { return m_lanes; }
    QList<QLabel*> channelNames() const { return m_channelNames; }
    QList<QLabel*> channelPeaks() const { return m_channelPeaks; }
    QLabel* videoLength() const { return m_videoLength; }
    QLabel* coverageLabel() const { return m_coverage; }
    AudioTransport* transport() const { return m_transport; }

    // Times the panel was worked out again, for the checks that playback causes none.
    long long recomputations() const { return m_recomputations; }

  protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    QWidget* buildEmptyState();
    QWidget* buildHeader();
    QWidget* buildWell();
    void refresh();
    void rebuildLanes(double music, double total);

    AppModel& m_model;
    long long m_recomputations = 0;
    QWidget* m_empty = nullptr;
    InspectorButton* m_choose = nullptr;
    QWidget* m_content = nullptr;
    ElidedLabel* m_name = nullptr;
    Badge* m_badge = nullptr;
    QLabel* m_specs = nullptr;
    QList<QLabel*> m_ruler;
    QWidget* m_spinner = nullptr;
    QWidget* m_channels = nullptr;
    QVBoxLayout* m_channelRows = nullptr;
    QList<ChannelLane*> m_lanes;
    QList<QLabel*> m_channelNames;
    QList<QLabel*> m_channelPeaks;
    QLabel* m_videoLength = nullptr;
    QLabel* m_coverage = nullptr;
    AudioTransport* m_transport = nullptr;
    // What the lanes were built from.
    std::optional<slideengine::Waveform::Detail> m_laneDetail;
    double m_laneMusic = -1;
};

} // namespace velmora
