// SPDX-License-Identifier: GPL-3.0-or-later
// A player without media: it records what the model asks and lets the test move
// its playhead and fire its time observer. Builds and posters wait until the test
// finishes them, in any order, as late as it likes.
#pragma once

#include <vector>

#include <QList>

#include "app/model/Player.h"

namespace velmora::test {

class FakePlayer final : public Player {
  public:
    struct Build {
        slideengine::Project project;
        int maxDimension = 0;
        ItemReady ready;
    };
    struct Poster {
        Item item;
        double seconds = 0;
        QSize box;
        PosterReady ready;
    };

    bool item = false;
    double playRate = 0.0;
    std::optional<double> time = 0.0;
    QList<double> seeks; // every seek target, in order
    int clearCount = 0;
    int playCount = 0;
    std::vector<Build> builds;   // every build asked for, in order
    std::vector<Poster> posters; // every poster asked for, in order
    std::vector<Item> installed; // every item put in place, in order
    // When set, seeks keep their completions here instead of finishing at once.
    bool holdSeeks = false;
    std::vector<std::function<void()>> heldSeeks;

    bool hasItem() const override { return item; }
    void clearItem() override;
    double rate() const override { return playRate; }
    void play() override {
        playRate = 1.0;
        ++playCount;
    }
    void pause() override { playRate = 0.0; }
    std::optional<double> currentTime() const override { return time; }
    void seek(double seconds, std::function<void()> done = {}) override;
    void setTimeObserver(std::function<void()> observer) override { m_observer = std::move(observer); }
    void makeItem(slideengine::Project project, int maxDimension, ItemReady ready) override;
    void makePoster(Item item, double seconds, QSize box, PosterReady ready) override;
    void replaceItem(Item item) override;

    bool hasObserver() const { return static_cast<bool>(m_observer); }
    // One periodic call, as the real player makes every 1/30 s.
    void tick();

    // Delivers build `index` as an item lasting what its project's timeline lasts, and returns it.
    Item finishBuild(std::size_t index);
    void failBuild(std::size_t index, std::exception_ptr error);
    // Delivers poster `index`: a small image, or a null one for a failure.
    void finishPoster(std::size_t index, bool succeeds = true);

  private:
    std::function<void()> m_observer;
};

} // namespace velmora::test
