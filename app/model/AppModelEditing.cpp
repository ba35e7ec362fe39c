// SPDX-License-Identifier: GPL-3.0-or-later
// Changes to the timeline's slides, their text layers and the logo. None of them
// records undo steps itself: each is one change, which the undo recorder sees once.
#include <algorithm>

#include <QFileInfo>

#include "app/model/AppModel.h"
#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"

namespace velmora {

using slideengine::Uuid;

namespace {

// Returns end() when no slide has the id. The iterator belongs to the vector passed in, so callers
// search their own working copy and not m_items.
std::vector<SlideItem>::iterator findItem(std::vector<SlideItem>& items, const Uuid& id) {
    return std::find_if(items.begin(), items.end(), [&](const SlideItem& item) { return item.id == id; });
}

} // namespace

// Puts the slide in front of another, or last when no target is given or found. In A B C D, moving
// D before B gives A D B C.
void AppModel::move(const Uuid& id, const std::optional<Uuid>& before) {
    ChangeScope scope(*this);
    std::vector<SlideItem> items = m_items;
    const auto moving = findItem(items, id);
    if (moving == items.end()) return;
    SlideItem item = std::move(*moving);
    items.erase(moving);
    // Looked up after the erase, which shifts the later slides and invalidates iterators to them.
    const auto target = before ? findItem(items, *before) : items.end();
    items.insert(target, std::move(item));
    setItems(std::move(items));
}

void AppModel::moveSelected(int step) {
    ChangeScope scope(*this);
    const auto from = selectedIndex();
    if (!from) return;
    // Signed and wide, so that stepping back from index 0 gives -1 and fails the range check
    // instead of wrapping round.
    const long long to = static_cast<long long>(*from) + step;
    if (to < 0 || to >= static_cast<long long>(m_items.size())) return;
    std::vector<SlideItem> items = m_items;
    // The two slides trade places, so a step of 1 or -1 is a plain move, while a larger one leaves
    // the slides in between where they are.
    std::swap(items[static_cast<std::size_t>(*from)], items[static_cast<std::size_t>(to)]);
    setItems(std::move(items));
    // Uses the index in the new order, so it has to follow setItems.
    seekToSlide(static_cast<int>(to));
}

void AppModel::removeSelected() {
    ChangeScope scope(*this);
    std::set<Uuid> doomed = m_selectedIDs;
    // The single selection counts only when the multiple selection is empty.
    if (doomed.empty() && m_selectedID) doomed.insert(*m_selectedID);
    if (doomed.empty()) return;
    const auto first = std::find_if(m_items.begin(), m_items.end(),
                                    [&](const SlideItem& item) { return doomed.contains(item.id); });
    if (first == m_items.end()) return;
    // Remembered as an index because it is used on the shortened copy, where iterators into
    // m_items mean nothing.
    const auto firstRemoved = static_cast<std::size_t>(first - m_items.begin());

    std::vector<SlideItem> items = m_items;
    std::erase_if(items, [&](const SlideItem& item) { return doomed.contains(item.id); });
    if (items.empty()) {
        setSelectedID(std::nullopt);
        setSelectedIDs({});
    } else {
        // Selects the slide that moves into the first gap, or the new last one. Removing B and C
        // from A B C D leaves A D and selects index 1, D; removing only D selects min(3, 2) = 2,
        // C. The list is not empty here, so size() - 1 cannot wrap.
        const Uuid next = items[std::min(firstRemoved, items.size() - 1)].id;
        setSelectedID(next);
        setSelectedIDs({next});
    }
    // Comes after the selection change, so the selection already names a remaining slide when the
    // items are replaced.
    setItems(std::move(items));
}

void AppModel::removeAll() {
    ChangeScope scope(*this);
    setItems({});
    setSelectedID(std::nullopt);
    setSelectedIDs({});
}

void AppModel::sort(slideengine::ImageOrder order) {
    ChangeScope scope(*this);
    std::vector<slideengine::ImageInfo> photos;
    photos.reserve(m_items.size());
    for (const auto& item : m_items)
        photos.push_back(item.info);
    // Each sorted photo takes the first remaining slide of that photo, so slides of the
    // same photo keep their order and every slide keeps its id and settings.
    std::vector<SlideItem> remaining = m_items;
    std::vector<SlideItem> sorted;
    sorted.reserve(m_items.size());
    for (const auto& info : slideengine::ImageLoader::sorted(std::move(photos), order)) {
        // Matches on the whole image info, because the sorted list carries photos and not slide
        // ids.
        const auto match = std::find_if(remaining.begin(), remaining.end(),
                                        [&](const SlideItem& item) { return item.info == info; });
        if (match == remaining.end()) continue;
        sorted.push_back(std::move(*match));
        // The matched slide has just been moved from. Erasing it at once keeps the next search
        // from comparing against its emptied fields.
        remaining.erase(match);
    }
    setItems(std::move(sorted));
}

void AppModel::updateSelected(const SlideChange& change) {
    ChangeScope scope(*this);
    const std::vector<Uuid> targets = editTargets();
    if (targets.empty()) return;
    // A set makes each lookup cheap, and the loop below then edits the targets in timeline order
    // whatever order editTargets() gave.
    const std::set<Uuid> targeted(targets.begin(), targets.end());
    std::vector<SlideItem> items = m_items;
    for (auto& item : items)
        if (targeted.contains(item.id)) change(item);
    // One call for all edited slides, so a change to many of them arrives as a single new list.
    setItems(std::move(items));
}

void AppModel::updateAll(const SlideChange& change) {
    ChangeScope scope(*this);
    if (m_items.empty()) return;
    std::vector<SlideItem> items = m_items;
    for (auto& item : items) change(item);
    setItems(std::move(items));
}

void AppModel::update(const Uuid& id, const SlideChange& change) {
    ChangeScope scope(*this);
    std::vector<SlideItem> items = m_items;
    const auto item = findItem(items, id);
    if (item == items.end()) return;
    // The callback edits the slide in the local copy; m_items changes only through setItems.
    change(*item);
    setItems(std::move(items));
}

// ---- Text layers ----

std::optional<Uuid> AppModel::addText(const slideengine::TextLayer& layer, const Uuid& slideID) {
    ChangeScope scope(*this);
    std::vector<SlideItem> items = m_items;
    const auto item = findItem(items, slideID);
    if (item == items.end()) return std::nullopt;
    // The layer is stored with the id it came with, and that id is returned. updateText and
    // removeText find it by that id, so the caller has to supply one that is unique within the
    // slide.
    item->texts.push_back(layer);
    setItems(std::move(items));
    return layer.id;
}

void AppModel::updateText(const Uuid& slideID, const Uuid& layerID, const TextChange& change) {
    ChangeScope scope(*this);
    std::vector<SlideItem> items = m_items;
    const auto item = findItem(items, slideID);
    if (item == items.end()) return;
    const auto layer = std::find_if(item->texts.begin(), item->texts.end(),
                                    [&](const slideengine::TextLayer& text) { return text.id == layerID; });
    // An unknown slide or layer ends the call before the callback runs, and the items stay as they
    // are.
    if (layer == item->texts.end()) return;
    change(*layer);
    setItems(std::move(items));
}

void AppModel::removeText(const Uuid& slideID, const Uuid& layerID) {
    ChangeScope scope(*this);
    std::vector<SlideItem> items = m_items;
    const auto item = findItem(items, slideID);
    if (item == items.end()) return;
    // An unknown layer id removes nothing, and setItems then receives an equal list.
    std::erase_if(item->texts, [&](const slideengine::TextLayer& text) { return text.id == layerID; });
    setItems(std::move(items));
}

// ---- Logo ----

bool AppModel::chooseLogo() {
    ChangeScope scope(*this);
    const auto path =
        m_env.desktop.chooseFileToOpen(FileKind::logo, QStringLiteral("Chọn logo · PNG nền trong suốt"));
    // A cancelled panel keeps the current logo. True means only that a file was chosen, not that
    // it could be read as an image.
    if (!path || path->isEmpty()) return false;
    setLogo(slideengine::fileUrlFromPath(QFileInfo(*path).absoluteFilePath().toStdString()));
    return true;
}

void AppModel::setLogo(const std::optional<std::string>& url) {
    ChangeScope scope(*this);
    if (!url) {
        setLogoOverlay(std::nullopt);
        return;
    }
    // Starts from the current logo, so a new file keeps the other settings of the overlay and only
    // the URL changes. Without a logo it starts from the defaults.
    slideengine::LogoOverlay logo = m_logo.value_or(slideengine::LogoOverlay{});
    logo.url = *url;
    setLogoOverlay(std::move(logo));
}

} // namespace velmora
