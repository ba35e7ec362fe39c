// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ThumbnailSlot.h"

namespace velmora {

ThumbnailSlot::ThumbnailSlot(ThumbnailCache& cache, QObject* parent) : QObject(parent), m_cache(cache) {}

ThumbnailSlot::~ThumbnailSlot() {
    if (m_alive) m_alive->store(false);
}

void ThumbnailSlot::setImage(const QImage& image, const std::string& url) {
    m_loadedUrl = url;
    // Equal cache keys mean the same pixel data, so changed() is not emitted again for a picture
    // already on show.
    if (image.cacheKey() == m_image.cacheKey() && !image.isNull()) return;
    m_image = image;
    emit changed();
}

void ThumbnailSlot::show(const std::string& url, int maxPixel) {
    if (url == m_url && maxPixel == m_maxPixel && (m_loading || !m_image.isNull())) return;
    m_url = url;
    m_maxPixel = maxPixel;
    const unsigned generation = ++m_generation;
    // An older request still waiting on the pool is no longer wanted.
    if (m_alive) m_alive->store(false);
    m_alive.reset();
    m_loading = false;

    if (const QImage hit = m_cache.lookup(url, maxPixel); !hit.isNull()) {
        setImage(hit, url);
        return;
    }
    if (m_loadedUrl != url) {
        QImage small = m_cache.peek(url, ThumbnailCache::smallSize);
        if (small.isNull()) small = m_cache.peek(url, ThumbnailCache::servingSize);
        const bool had = !m_image.isNull();
        m_image = small;
        if (had || !small.isNull()) emit changed();
        if (!small.isNull()) m_loadedUrl = url;
    }
    m_alive = std::make_shared<std::atomic<bool>>(true);
    m_loading = true;
    m_cache.request(url, maxPixel, m_alive, this, [this, generation, url](const QImage& result) {
        if (generation != m_generation) return;
        m_loading = false;
        m_alive.reset();
        if (!result.isNull()) setImage(result, url);
    });
}

} // namespace velmora
