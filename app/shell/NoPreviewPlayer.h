// SPDX-License-Identifier: GPL-3.0-or-later
// The player of a run that shows no picture. The unattended export needs the model
// but never the preview, so preview builds are never started: drawing them would
// only take cores from the export.
#pragma once

#include "app/model/Player.h"

namespace velmora {

class NoPreviewPlayer final : public Player {
  public:
    void makeItem(slideengine::Project, int, ItemReady) override {}
    void makePoster(Item, double, QSize, PosterReady) override {}
    void replaceItem(Item) override {}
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
