// SPDX-License-Identifier: GPL-3.0-or-later
// The services the application model uses instead of reaching for globals. The
// application builds the real ones, each test builds exactly what it needs. Every
// service must outlive the model.
#pragma once

#include <memory>

#include "app/model/AutosaveWriter.h"
#include "app/model/Clock.h"
#include "app/model/Desktop.h"
#include "app/model/MusicAnalyzer.h"
#include "app/model/Player.h"
#include "app/model/Scheduler.h"

namespace velmora {

struct ModelEnvironment {
    Desktop& desktop;
    Clock& clock;
    Scheduler& scheduler;
    Player& player;
    // Measures music files; none means the engine's.
    std::shared_ptr<MusicAnalyzer> musicAnalyzer = {};
    // Stores the autosave's bytes, on the autosave writer's thread; none means the autosave file.
    AutosaveWriter::Store autosaveStore = {};
};

} // namespace velmora
