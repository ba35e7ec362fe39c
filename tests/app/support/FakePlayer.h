// SPDX-License-Identifier: GPL-3.0-or-later
// A player without media: it records what the model asks and lets the test move
// its playhead and fire its time observer.
#pragma once

#include <QList>

#include "app/model/Player.h"

namespace velmora::test {

class FakePlayer final : public Player {
  public:
    bool item = false;
    double playRate = 0.0;
    std::optional<double> time = 0.0;
    QList<double> seeks; // every seek target, in order
    int clearCount = 0;

    bool hasItem() const override { return item; }
    void clearItem() override;
    double rate() const override { return playRate; }
    void play() override { playRate = 1.0; }
    void pause() override { playRate = 0.0; }
    std::optional<double> currentTime() const override { return time; }
    void seek(double seconds, std::function<void()> done = {}) override;
    void setTimeObserver(std::function<void()> observer) override { m_observer = std::move(observer); }

    bool hasObserver() const { return static_cast<bool>(m_observer); }
    // One periodic call, as the real player makes every 1/30 s.
    void tick();

  private:
    std::function<void()> m_observer;
};

} // namespace velmora::test
