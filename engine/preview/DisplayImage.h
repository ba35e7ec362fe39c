// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a composed linear frame into the 8-bit sRGB image the screen shows.
#pragma once

#include "engine/render/core/Image.h"

namespace slideengine {

// Linear premultiplied float RGBA to sRGB-encoded 8-bit RGBA with straight alpha.
Image8 displayImage(const ImageF& frame);

// An opaque black image of the given size: what a frame that cannot be drawn shows.
Image8 blackDisplayImage(int width, int height);

} // namespace slideengine
