// SPDX-License-Identifier: GPL-3.0-or-later
// Between the colours of Qt's choosers and the engine's sRGB floats. The engine has no
// Qt, so the conversion lives with the views.
#pragma once

#include <QColor>

#include "engine/model/RGBAColor.h"

namespace velmora {

// Any spec (HSV, HSL, CMYK, RGB) as sRGB red, green, blue and alpha; an invalid colour is opaque white.
slideengine::RGBAColor rgbaColor(const QColor& colour);
// For showing only: QColor keeps 16 bits a channel, so this does not give back the exact numbers.
QColor qColor(const slideengine::RGBAColor& colour);

} // namespace velmora
