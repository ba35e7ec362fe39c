// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/overlay/TextBitmapCache.h"

namespace slideengine {

// Keeps finished bitmaps in a map that is read and changed only under m_lock. The map's hash
// functor points at m_hasher, so that member has to be declared first and outlive the map.
TextBitmapCache::TextBitmapCache(Hasher hasher)
    : m_hasher(std::move(hasher)), m_entries(16, KeyHash{&m_hasher}) {}

std::shared_ptr<const TextBitmap> TextBitmapCache::find(const TextBitmapRequest& key) const {
    std::lock_guard guard(m_lock);
    const auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : it->second;
}

void TextBitmapCache::store(const TextBitmapRequest& key, std::shared_ptr<const TextBitmap> bitmap) {
    std::lock_guard guard(m_lock);
    // Checked before inserting, so up to 401 entries can be held.
    if (m_entries.size() > maxEntries) m_entries.clear();
    m_entries.insert_or_assign(key, std::move(bitmap));
}

std::size_t TextBitmapCache::size() const {
    std::lock_guard guard(m_lock);
    return m_entries.size();
}

} // namespace slideengine
