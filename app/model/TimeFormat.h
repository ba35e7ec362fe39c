// SPDX-License-Identifier: GPL-3.0-or-later
// The application's two ways of writing a time. Both write digits only, so the
// user's locale never changes them.
#pragma once

#include <QString>

namespace velmora {

// "m:ss" of the seconds rounded half away from zero; minutes are not capped (an hour is "60:00").
// It writes lengths, so a negative value (an export's time left overshooting) is "0:00" rather
// than "0:-5"; so is a value that is not finite or too large for 64 bits.
QString formatDuration(double seconds);

// "hh:mm:ss:ff" of the whole frames in max(seconds, 0) at fps frames per second; partial frames
// are dropped and hours are not wrapped. A time that is not a number counts as 0; fps <= 0 or a
// frame count beyond 64 bits gives "00:00:00:00".
QString timecode(double seconds, int fps);

} // namespace velmora
