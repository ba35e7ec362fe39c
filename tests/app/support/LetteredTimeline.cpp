// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/app/support/LetteredTimeline.h"

#include <algorithm>
#include <set>

namespace velmora::test {

using slideengine::Uuid;

// Adds the slides through the fixture and keeps a map from letter to id, which select() reads to
// turn letters into ids and letterOf() searches to turn ids back. order() does without the map and
// reads the file names. Letters must differ from one another, since a repeated one would keep only
// its last id, and a letter the map lacks makes id() throw.
LetteredTimeline::LetteredTimeline(const std::string& letters) {
    const auto made = fixture.addPhotos(letters);
    for (std::size_t i = 0; i < letters.size(); ++i)
        m_ids[letters[i]] = made[i];
    m_ids['X'] = Uuid::random();
}

Uuid LetteredTimeline::id(const QString& letter) const {
    return m_ids.at(letter.at(0).toLatin1());
}

std::optional<Uuid> LetteredTimeline::optionalId(const QString& letter) const {
    if (letter.isEmpty()) return std::nullopt;
    return id(letter);
}

QString LetteredTimeline::letterOf(const Uuid& wanted) const {
    for (const auto& [letter, known] : m_ids)
        if (known == wanted) return QString(QLatin1Char(letter));
    return QStringLiteral("?");
}

void LetteredTimeline::select(const QString& primary, const QString& set) {
    model().setSelectedID(optionalId(primary));
    std::set<Uuid> members;
    for (const QChar letter : set)
        members.insert(id(QString(letter)));
    model().setSelectedIDs(members);
}

QString LetteredTimeline::order() const {
    return QString::fromStdString(test::order(fixture.model()));
}

QString LetteredTimeline::primary() const {
    const auto& selected = fixture.model().selectedID();
    return selected ? letterOf(*selected) : QString();
}

QString LetteredTimeline::members() const {
    QString letters;
    for (const auto& member : fixture.model().selectedIDs())
        letters += letterOf(member);
    // The ids come in the set's own order, not by letter. Sorting makes a selection of D and B
    // read "BD" whatever ids the slides were given.
    std::sort(letters.begin(), letters.end());
    return letters;
}

} // namespace velmora::test
