// SPDX-License-Identifier: GPL-3.0-or-later
// The rasterised text bitmaps of one overlay renderer, keyed by everything the
// bitmap depends on. Entries are compared in full, so two different texts
// whose hashes happen to collide still get their own bitmaps.
#pragma once

#include "engine/render/overlay/TextRasterizer.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace slideengine {

class TextBitmapCache {
  public:
    using Hasher = std::function<std::size_t(const TextBitmapRequest&)>;

    // More entries than this empty the cache on the next store.
    static constexpr std::size_t maxEntries = 400;

    // The hasher only spreads keys over buckets; tests pass a poor one.
    explicit TextBitmapCache(Hasher hasher = TextBitmapRequestHash{});

    // Thread-safe. Null when the key is not cached.
    std::shared_ptr<const TextBitmap> find(const TextBitmapRequest& key) const;
    // Thread-safe. Past maxEntries the whole cache is dropped first (bitmaps in
    // use elsewhere stay alive through their shared pointers). Storing a key
    // that is already there replaces its bitmap.
    void store(const TextBitmapRequest& key, std::shared_ptr<const TextBitmap> bitmap);
    std::size_t size() const;

  private:
    struct KeyHash {
        const Hasher* hasher;
        std::size_t operator()(const TextBitmapRequest& key) const { return (*hasher)(key); }
    };

    Hasher m_hasher;
    mutable std::mutex m_lock; // guards m_entries
    std::unordered_map<TextBitmapRequest, std::shared_ptr<const TextBitmap>, KeyHash> m_entries;
};

} // namespace slideengine
