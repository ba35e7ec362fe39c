// SPDX-License-Identifier: GPL-3.0-or-later
// The playhead's timecode followed, where the row has room, by the total length in the
// secondary colour. It shows the times it is given; the window feeds it the player's.
#pragma once

#include <QWidget>

namespace velmora {

class FirstThatFits;
class TimecodeLabel;

class PositionLabel : public QWidget {
    Q_OBJECT

  public:
    explicit PositionLabel(double total = 0, QWidget* parent = nullptr);

    void setCurrentTime(double seconds);
    void setTotal(double seconds);

    TimecodeLabel* current() const { return m_current; }
    TimecodeLabel* total() const { return m_total; }
    // True while the total has room and shows.
    bool showsTotal() const;

  private:
    TimecodeLabel* m_current;
    TimecodeLabel* m_total;
    FirstThatFits* m_totalRoom;
};

} // namespace velmora
