// SPDX-License-Identifier: GPL-3.0-or-later
// The one memory cache of downsampled photos, shared by every panel that shows one.
// The application owns it and hands it to the panels; tests give it their own decoder.
//
// Threads: lookups and requests come from the main thread; decodes run on the cache's
// own small pool (the global one carries the model's listings), newest request first.
// m_mutex guards the entries and the figures; results reach the requester as a queued
// call on its thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThreadPool>

namespace velmora {

class ThumbnailCache final {
  public:
    // Decodes the photo at url with its longer side at most size pixels; a null image
    // when it cannot. Called on the pool's threads.
    using Decoder = std::function<QImage(const std::string& url, int size)>;

    static constexpr int maxEntries = 800;
    static constexpr std::size_t maxBytes = std::size_t{256} << 20;
    // Sizes up to this are also served by the entry of servingSize.
    static constexpr int smallSize = 240, servingSize = 480;

    // Without a decoder, the engine's loader.
    explicit ThumbnailCache(Decoder decoder = {}, int threads = 0);
    ~ThumbnailCache();
    ThumbnailCache(const ThumbnailCache&) = delete;
    ThumbnailCache& operator=(const ThumbnailCache&) = delete;

    // "240|/photos/a.jpg": the size and the local path; empty for a URL that names no local file.
    static QString key(const std::string& url, int size);

    // The entry for size, else for a small size the 480 entry; null when neither is held.
    QImage lookup(const std::string& url, int size);
    // The entry of exactly this size, null when none.
    QImage peek(const std::string& url, int size);
    void insert(const std::string& url, int size, const QImage& image);

    // A decode ticket: while alive is set the decode may start; once it has started
    // its result is stored whatever happens to the requester.
    using Alive = std::shared_ptr<std::atomic<bool>>;
    // Decodes on the pool and stores a success; then done(image) runs queued on
    // receiver's thread while receiver lives (a null image for a failure).
    void request(const std::string& url, int size, Alive alive, QObject* receiver,
                 std::function<void(const QImage&)> done);

    struct Figures {
        int entries = 0;
        std::size_t bytes = 0;
        int decodesStarted = 0;
        int decodesDropped = 0;
    };
    Figures figures() const;
    // Blocks until every queued decode has run or been dropped (tests, benchmarks, shutdown).
    void waitForDecodes();
    QThreadPool& pool() { return m_pool; }

    // The loader's RGBA image as the painter wants it: RGB32, or premultiplied ARGB32
    // when any pixel is transparent.
    static QImage fromLoader(const std::string& url, int size);

  private:
    struct Entry {
        QString key;
        QImage image;
        std::size_t bytes;
    };
    void storeLocked(const QString& key, const QImage& image);
    QImage findLocked(const QString& key);

    Decoder m_decoder;
    QThreadPool m_pool;
    mutable std::mutex m_mutex;
    std::list<Entry> m_lru;                                          // guarded by m_mutex; newest first
    std::unordered_map<QString, std::list<Entry>::iterator> m_index; // guarded by m_mutex
    std::size_t m_bytes = 0;                                         // guarded by m_mutex
    int m_started = 0, m_dropped = 0;                                // guarded by m_mutex
    std::atomic<int> m_priority{0};
};

} // namespace velmora
