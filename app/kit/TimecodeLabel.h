// SPDX-License-Identifier: GPL-3.0-or-later
// One time as hours, minutes, seconds and frames at 30 frames per second, in digits of
// equal width; never cut. Times that are not a number, negative or too large read
// 00:00:00:00.
#pragma once

#include <QLabel>

namespace velmora {

class TimecodeLabel : public QLabel {
    Q_OBJECT

  public:
    explicit TimecodeLabel(double seconds = 0, const QColor& colour = {}, QWidget* parent = nullptr);

    void setSeconds(double seconds);
};

} // namespace velmora
