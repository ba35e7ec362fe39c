// SPDX-License-Identifier: GPL-3.0-or-later
// What the preview compositor draws from: in the application a FrameRenderer at
// the preview size, in tests a fake that can block or fail on demand.
#pragma once

#include "engine/render/core/Image.h"

namespace slideengine {

class FrameSource {
  public:
    virtual ~FrameSource() = default;

    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual double totalDurationSeconds() const = 0;

    // The frame at a time, of width() x height(), converted for the screen
    // (sRGB, 8 bits). May throw, for example when a slide cannot be prepared.
    // Never called by two threads at once.
    virtual Image8 image(double seconds) = 0;
};

} // namespace slideengine
