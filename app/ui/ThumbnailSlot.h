// SPDX-License-Identifier: GPL-3.0-or-later
// The loading rules of one shown photo, without a widget: a ThumbnailView owns one,
// and so does each painted cell of the browser, the grid and the timeline, kept by
// the cell's identity while the cell is on screen.
//
// show(url, size): a cached image (a 480 entry serves 240) shows at once; another
// photo shows its cached small image or the placeholder (a null image); a new size of
// the same photo keeps the image on show until the new one arrives. Results arrive
// queued and apply only while their request is the latest. Destroying the slot drops
// its request when its decode has not started yet.
//
// Threads: the main thread only.
#pragma once

#include <string>

#include <QImage>
#include <QObject>

#include "app/ui/ThumbnailCache.h"

namespace velmora {

class ThumbnailSlot final : public QObject {
    Q_OBJECT

  public:
    explicit ThumbnailSlot(ThumbnailCache& cache, QObject* parent = nullptr);
    ~ThumbnailSlot() override;

    void show(const std::string& url, int maxPixel);
    const QImage& image() const { return m_image; }
    const std::string& url() const { return m_url; }
    int maxPixel() const { return m_maxPixel; }
    // A decode is asked for and its result has not come back.
    bool isLoading() const { return m_loading; }

  signals:
    // The image on show changed; the owner repaints its rectangle.
    void changed();

  private:
    void setImage(const QImage& image, const std::string& url);

    ThumbnailCache& m_cache;
    std::string m_url;
    int m_maxPixel = 0;
    QImage m_image;
    std::string m_loadedUrl;
    unsigned m_generation = 0;
    bool m_loading = false;
    ThumbnailCache::Alive m_alive;
};

} // namespace velmora
