// SPDX-License-Identifier: GPL-3.0-or-later
// Settings of the whole kit that the desktop cannot tell Qt 6.4.
#pragma once

namespace velmora::Kit {

// Pressed buttons only dim instead of shrinking and dimming. Off unless set.
bool reducedMotion();
void setReducedMotion(bool reduced);

} // namespace velmora::Kit
