// SPDX-License-Identifier: GPL-3.0-or-later
// The bar under the audio card: the loop pass counter, jumps to the start of the
// current, previous or next pass, play and pause, and the playhead's place in the
// song and in the video. It keeps nothing: it follows the model's playhead and moves
// it through seek().
#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

class AppModel;
class IconButton;
class PlayButton;
class TimecodeLabel;

class AudioTransport final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int barHeight = 48;

    explicit AudioTransport(AppModel& model, QWidget* parent = nullptr);

    // The song's and the video's lengths, as the audio panel works them out.
    void setLengths(double music, double total);

    // Back to the start of the pass, or to the previous pass in the first half second.
    void previous();
    void next();

    QLabel* counter() const { return m_counter; }
    IconButton* previousButton() const { return m_previous; }
    PlayButton* playButton() const { return m_play; }
    IconButton* nextButton() const { return m_next; }
    TimecodeLabel* songPosition() const { return m_songPosition; }
    QLabel* songLength() const { return m_songLength; }
    QLabel* videoPosition() const { return m_videoPosition; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void refresh();

    AppModel& m_model;
    double m_music = 0;
    double m_total = 0;
    QLabel* m_counter;
    IconButton* m_previous;
    PlayButton* m_play;
    IconButton* m_next;
    TimecodeLabel* m_songPosition;
    QLabel* m_songLength;
    QLabel* m_videoPosition;
};

} // namespace velmora
