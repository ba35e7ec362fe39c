// SPDX-License-Identifier: GPL-3.0-or-later
// The player of a run that shows no picture: the unattended export needs the
// model but never plays the preview.
#pragma once

#include "app/model/Player.h"

namespace velmora {

class NoPreviewPlayer final : public Player {
  public:
    bool hasItem() const override { return false; }
    void clearItem() override {}
    double rate() const override { return 0; }
    void play() override {}
    void pause() override {}
    std::optional<double> currentTime() const override { return std::nullopt; }
    void seek(double, std::function<void()> done = {}) override {
        if (done) done();
    }
    void setTimeObserver(std::function<void()>) override {}
};

} // namespace velmora
