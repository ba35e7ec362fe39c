// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/TimecodeLabel.h"

#include "app/kit/Theme.h"
#include "app/model/TimeFormat.h"

namespace velmora {

// Formats a time as text at 30 frames per second, in a label that layouts keep at the size of its
// text.
TimecodeLabel::TimecodeLabel(double seconds, const QColor& colour, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setFont(Theme::value());
    QPalette p = palette();
    // An invalid colour, the default argument, selects the normal text colour.
    p.setColor(QPalette::WindowText, colour.isValid() ? colour : Theme::text);
    setPalette(p);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setSeconds(seconds);
}

void TimecodeLabel::setSeconds(double seconds) {
    setText(timecode(seconds, 30));
}

} // namespace velmora
