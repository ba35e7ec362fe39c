// SPDX-License-Identifier: GPL-3.0-or-later
// An application model for photo and music tests: hand-driven desktop, clock and
// player, and either a controllable fake music analyzer or the engine's own.
#pragma once

#include <memory>

#include "app/model/AppModel.h"
#include "tests/app/support/FakeMusicAnalyzer.h"
#include "tests/app/support/FakePlayer.h"
#include "tests/app/support/ManualClock.h"
#include "tests/app/support/ScriptedDesktop.h"

namespace velmora::test {

class ImportFixture {
  public:
    enum class Analyzer { fake, engine };

    explicit ImportFixture(Analyzer analyzer = Analyzer::fake);
    // Releases every held call and lets the background work end before the model goes.
    ~ImportFixture();
    ImportFixture(const ImportFixture&) = delete;
    ImportFixture& operator=(const ImportFixture&) = delete;

    ManualClock clock;
    ScriptedDesktop desktop;
    FakePlayer player;
    const std::shared_ptr<FakeMusicAnalyzer> analyzer = std::make_shared<FakeMusicAnalyzer>();

    AppModel& model() { return *m_model; }
    // Ends the model's life early, with its background work still running.
    void destroyModel() { m_model.reset(); }

  private:
    std::unique_ptr<AppModel> m_model;
};

// The file names of the images, in order.
QStringList namesOf(const std::vector<slideengine::ImageInfo>& images);
// The file names of the timeline's photos, in order.
QStringList namesOf(const std::vector<SlideItem>& items);

} // namespace velmora::test
