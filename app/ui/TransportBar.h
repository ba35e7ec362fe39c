// SPDX-License-Identifier: GPL-3.0-or-later
// The bar under the preview: the slide counter, to the start, previous slide, play,
// next slide, to the end, and the position against the total.
#pragma once

#include <QWidget>

class QLabel;

namespace velmora {

class AppModel;
class IconButton;
class PlayButton;
class PositionLabel;

class TransportBar final : public QWidget {
    Q_OBJECT

  public:
    static constexpr int height = 48;

    explicit TransportBar(AppModel& model, QWidget* parent = nullptr);

    double total() const { return m_total; }
    void setTotal(double seconds);
    QString counterText() const;

    IconButton* toStart() const { return m_toStart; }
    IconButton* previous() const { return m_previous; }
    PlayButton* play() const { return m_play; }
    IconButton* next() const { return m_next; }
    IconButton* toEnd() const { return m_toEnd; }
    PositionLabel* position() const { return m_position; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void showCounter();
    void showEnabled();

    AppModel& m_model;
    double m_total = 0;
    QLabel* m_counter;
    IconButton* m_toStart;
    IconButton* m_previous;
    PlayButton* m_play;
    IconButton* m_next;
    IconButton* m_toEnd;
    PositionLabel* m_position;
};

} // namespace velmora
