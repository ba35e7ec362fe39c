// SPDX-License-Identifier: GPL-3.0-or-later
// The step of the frame renderer that draws text layers and the logo over the
// composed slide or transition, before the whole-video fade darkens both.
#pragma once

#include "engine/render/core/Image.h"

#include <memory>

namespace slideengine {

struct Project;
class Timeline;
class ThreadPool;

class OverlayStage {
  public:
    virtual ~OverlayStage() = default;
    // Draws the overlays showing at time t (seconds) onto frame, which has the
    // output size, in place. Never fails.
    virtual void apply(ImageF& frame, double t) = 0;
    // For a frame drawn a band of rows at a time: true when the overlays at t
    // allow it (then each band calls applyRows, possibly on several threads at
    // once, with a pool of its own).
    virtual bool prepareRows(double t) = 0;
    virtual void applyRows(const FrameRows& frame, double t, ThreadPool& pool) = 0;
    // The rows the overlays at t may touch (after prepareRows(t)); empty when none.
    virtual PixelRect rowsTouched(double t) = 0;
};

// The overlay stage of a frame renderer for this project. project, timeline
// and pool outlive the stage.
std::unique_ptr<OverlayStage> makeOverlayStage(const Project& project, const Timeline& timeline,
                                               ThreadPool& pool);

} // namespace slideengine
