// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ThumbnailCache.h"

#include <algorithm>
#include <thread>

#include <QMetaObject>
#include <QRunnable>

#include "engine/image/ImageLoader.h"
#include "engine/util/FileUrl.h"

namespace velmora {

// Keeps decoded thumbnails in memory and decodes new ones on a small thread pool. request() queues
// a task; a worker decodes, stores the image through insert() and posts the callback to the
// receiver's thread. m_lru holds the entries with the latest used first and m_index finds them by
// key; m_mutex guards both, the byte total and the counters, and the Locked helpers expect it to
// be held. Decoding runs outside the lock, so a lookup does not wait for it.
ThumbnailCache::ThumbnailCache(Decoder decoder, int threads)
    : m_decoder(decoder ? std::move(decoder) : Decoder(&ThumbnailCache::fromLoader)) {
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Half the cores, but from two to four threads: 1 core gives 2, 6 give 3 and 16 give 4.
    m_pool.setMaxThreadCount(threads > 0 ? threads : std::clamp(cores / 2, 2, 4));
    m_pool.setObjectName(QStringLiteral("velmora.thumbnails"));
}

ThumbnailCache::~ThumbnailCache() {
    // Drops the waiting tasks, then waits for the running ones, since they use this object's
    // decoder, mutex and list.
    m_pool.clear();
    m_pool.waitForDone();
}

// Size 96 and "/a/b.jpg" give "96|/a/b.jpg". A URL with no local path gives an empty key, which
// the callers treat as nothing to find or store.
QString ThumbnailCache::key(const std::string& url, int size) {
    const auto path = slideengine::localPathFromUrl(url);
    if (!path) return {};
    return QString::number(size) + QLatin1Char('|') + QString::fromStdString(path->string());
}

QImage ThumbnailCache::findLocked(const QString& key) {
    const auto found = m_index.find(key);
    if (found == m_index.end()) return {};
    // Moves the node to the front without copying it, so the iterator held in m_index stays valid.
    m_lru.splice(m_lru.begin(), m_lru, found->second);
    return found->second->image;
}

QImage ThumbnailCache::lookup(const std::string& url, int size) {
    const QString exact = key(url, size);
    if (exact.isEmpty()) return {};
    std::lock_guard lock(m_mutex);
    QImage image = findLocked(exact);
    // A small request may be answered with the image kept for servingSize, so the result can
    // differ from the size asked for. peek() has no such fallback.
    if (image.isNull() && size <= smallSize) image = findLocked(key(url, servingSize));
    return image;
}

QImage ThumbnailCache::peek(const std::string& url, int size) {
    const QString exact = key(url, size);
    if (exact.isEmpty()) return {};
    std::lock_guard lock(m_mutex);
    return findLocked(exact);
}

void ThumbnailCache::insert(const std::string& url, int size, const QImage& image) {
    const QString exact = key(url, size);
    if (exact.isEmpty() || image.isNull()) return;
    std::lock_guard lock(m_mutex);
    storeLocked(exact, image);
}

void ThumbnailCache::storeLocked(const QString& key, const QImage& image) {
    if (const auto found = m_index.find(key); found != m_index.end()) {
        // The old entry's bytes come off first, or replacing an image would count it twice.
        m_bytes -= found->second->bytes;
        m_lru.erase(found->second);
        m_index.erase(found);
    }
    const auto bytes = static_cast<std::size_t>(image.sizeInBytes());
    m_lru.push_front(Entry{key, image, bytes});
    m_index.emplace(key, m_lru.begin());
    m_bytes += bytes;
    // The newest entry stays even when it alone is over the budget.
    while (m_lru.size() > 1 && (m_lru.size() > static_cast<std::size_t>(maxEntries) || m_bytes > maxBytes)) {
        // The byte count and the key are read from the entry, so both steps must come before
        // pop_back().
        m_bytes -= m_lru.back().bytes;
        m_index.erase(m_lru.back().key);
        m_lru.pop_back();
    }
}

void ThumbnailCache::request(const std::string& url, int size, Alive alive, QObject* receiver,
                             std::function<void(const QImage&)> done) {
    QPointer<QObject> target(receiver);
    // Newest first: each request outranks those already waiting.
    const int priority = m_priority.fetch_add(1, std::memory_order_relaxed);
    m_pool.start(
        [this, url, size, alive = std::move(alive), target, done = std::move(done)] {
            // Read when a worker reaches the task, not when it was queued, so a request given up
            // in the meantime costs no decode. A dropped request never calls done; a null flag
            // means the task always runs.
            if (alive && !alive->load()) {
                std::lock_guard lock(m_mutex);
                ++m_dropped;
                return;
            }
            {
                std::lock_guard lock(m_mutex);
                ++m_started;
            }
            QImage image = m_decoder(url, size);
            // Stored even when the receiver is gone, so a later lookup can find it. A failed
            // decode is not stored, but done still gets the null image.
            if (!image.isNull()) insert(url, size, image);
            if (!target || !done) return;
            QMetaObject::invokeMethod(
                target.data(),
                [target, done, image] {
                    if (target) done(image);
                },
                Qt::QueuedConnection);
        },
        priority);
}

ThumbnailCache::Figures ThumbnailCache::figures() const {
    std::lock_guard lock(m_mutex);
    return {static_cast<int>(m_lru.size()), m_bytes, m_started, m_dropped};
}

void ThumbnailCache::waitForDecodes() {
    m_pool.waitForDone();
}

QImage ThumbnailCache::fromLoader(const std::string& url, int size) {
    const auto decoded = slideengine::ImageLoader::loadDownsampled(url, size);
    if (!decoded || decoded->empty()) return {};
    const int width = decoded->width, height = decoded->height;
    bool opaque = true;
    // Looks at each fourth byte, the alpha, and stops at the first that is not 255.
    for (std::size_t i = 3; i < decoded->pixels.size() && opaque; i += 4)
        opaque = decoded->pixels[i] == 255;
    QImage image(width, height, opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return {};
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = decoded->row(y);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x, in += 4) {
            const int a = in[3];
            // Adding 127 rounds the division to the nearest value: 201 at alpha 128 gives 25855 /
            // 255 = 101, where plain division would give 100.
            out[x] =
                opaque ? qRgb(in[0], in[1], in[2])
                       : qRgba((in[0] * a + 127) / 255, (in[1] * a + 127) / 255, (in[2] * a + 127) / 255, a);
        }
    }
    return image;
}

} // namespace velmora
