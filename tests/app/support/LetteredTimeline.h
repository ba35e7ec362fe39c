// SPDX-License-Identifier: GPL-3.0-or-later
// A model whose slides are named by letters, so that tables can state timelines
// and selections as short strings ("ABCDE", primary "B", set "BD"). The letter X
// names an id that is not on the timeline.
#pragma once

#include <map>
#include <optional>
#include <string>

#include <QString>

#include "tests/app/support/ModelFixture.h"

namespace velmora::test {

class LetteredTimeline {
  public:
    explicit LetteredTimeline(const std::string& letters = "ABCDE");

    ModelFixture fixture;

    AppModel& model() { return fixture.model(); }
    slideengine::Uuid id(const QString& letter) const;
    // Nothing for the empty string.
    std::optional<slideengine::Uuid> optionalId(const QString& letter) const;
    QString letterOf(const slideengine::Uuid& id) const;

    void select(const QString& primary, const QString& set);
    QString order() const;
    QString primary() const;
    // The selection set, letters sorted.
    QString members() const;

  private:
    std::map<char, slideengine::Uuid> m_ids;
};

} // namespace velmora::test
