// SPDX-License-Identifier: GPL-3.0-or-later
// An application model on hand-driven services, and small builders of test data.
// No file is read: the model assembles projects from the sizes in each ImageInfo.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/model/AppModel.h"
#include "tests/app/support/FakePlayer.h"
#include "tests/app/support/ManualClock.h"
#include "tests/app/support/ScriptedDesktop.h"

namespace velmora::test {

class ModelFixture {
  public:
    // autosaveStore: none writes the real autosave file.
    explicit ModelFixture(AutosaveWriter::Store autosaveStore = {});
    ~ModelFixture();

    ManualClock clock;
    ScriptedDesktop desktop;
    FakePlayer player;

    AppModel& model() { return *m_model; }
    const AppModel& model() const { return *m_model; }
    ModelEnvironment environment();

    // Appends one 3:2 photo per letter ("A.jpg", "B.jpg", ...) and returns the new items' ids.
    std::vector<slideengine::Uuid> addPhotos(const std::string& letters);

  private:
    AutosaveWriter::Store m_autosaveStore;
    std::unique_ptr<AppModel> m_model;
};

// A photo record of the given pixel size under /photos; no file behind it.
slideengine::ImageInfo photo(const std::string& name, double width = 3000, double height = 2000);

// The timeline's order as the first letters of the photos' file names ("ADBC").
std::string order(const AppModel& model);

} // namespace velmora::test
