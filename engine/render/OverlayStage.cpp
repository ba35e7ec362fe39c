// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/OverlayStage.h"

namespace slideengine {

namespace {

// Leaves every frame as it is, until text and logo drawing exists.
class PassThroughOverlayStage final : public OverlayStage {
public:
    void apply(ImageF&, double) override {}
};

} // namespace

std::unique_ptr<OverlayStage> makeOverlayStage(const Project&, const Timeline&, ThreadPool&) {
    return std::make_unique<PassThroughOverlayStage>();
}

} // namespace slideengine
