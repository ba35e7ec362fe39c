// SPDX-License-Identifier: GPL-3.0-or-later
// Which slides are selected. The selection is not part of the edit state: it is
// never an undo step and never rebuilds the preview.
#include <algorithm>

#include "app/model/AppModel.h"

namespace velmora {

namespace {

std::optional<int> indexOf(const std::vector<SlideItem>& items, const slideengine::Uuid& id) {
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const SlideItem& item) { return item.id == id; });
    if (found == items.end()) return std::nullopt;
    return static_cast<int>(found - items.begin());
}

// A member of the set to take over as primary: the first on the timeline, else the
// smallest id, so the choice never depends on hashing.
std::optional<slideengine::Uuid> firstMember(const std::vector<SlideItem>& items,
                                             const std::set<slideengine::Uuid>& ids) {
    for (const auto& item : items)
        if (ids.contains(item.id)) return item.id;
    if (ids.empty()) return std::nullopt;
    return *ids.begin();
}

} // namespace

std::optional<int> AppModel::selectedIndex() const {
    if (!m_selectedID) return std::nullopt;
    return indexOf(m_items, *m_selectedID);
}

std::vector<slideengine::Uuid> AppModel::editTargets() const {
    std::set<Uuid> ids = m_selectedIDs;
    if (ids.empty() && m_selectedID) ids.insert(*m_selectedID);
    std::vector<Uuid> targets;
    for (const auto& item : m_items)
        if (ids.erase(item.id) > 0) targets.push_back(item.id);
    return targets;
}

void AppModel::select(const Uuid& id, bool seek, bool toggle, bool range) {
    ChangeScope scope(*this);

    bool handled = false;
    if (range) {
        const auto anchor = selectedIndex();
        const auto clicked = indexOf(m_items, id);
        if (anchor && clicked) {
            std::set<Uuid> span;
            for (int i = std::min(*anchor, *clicked); i <= std::max(*anchor, *clicked); ++i)
                span.insert(m_items[static_cast<std::size_t>(i)].id);
            setSelectedIDs(std::move(span));
            handled = true;
        }
    }
    if (!handled && toggle) {
        if (m_selectedIDs.contains(id)) {
            std::set<Uuid> remaining = m_selectedIDs;
            remaining.erase(id);
            const bool wasPrimary = m_selectedID == id;
            setSelectedIDs(remaining);
            if (wasPrimary) setSelectedID(firstMember(m_items, remaining));
            return; // a removal keeps the inspector page and the playhead
        }
        std::set<Uuid> grown = m_selectedIDs;
        grown.insert(id);
        setSelectedIDs(std::move(grown));
        setSelectedID(id);
        handled = true;
    }
    if (!handled) {
        setSelectedID(id);
        setSelectedIDs({id});
    }

    setInspectorTab(InspectorTab::slide);

    if (seek && !toggle && !range)
        if (const auto index = indexOf(m_items, id)) seekToSlide(*index);
}

void AppModel::selectAll() {
    ChangeScope scope(*this);
    std::set<Uuid> all;
    for (const auto& item : m_items)
        all.insert(item.id);
    setSelectedIDs(std::move(all));
    if (!m_selectedID && !m_items.empty()) setSelectedID(m_items.front().id);
    if (!m_items.empty()) setInspectorTab(InspectorTab::slide);
}

} // namespace velmora
