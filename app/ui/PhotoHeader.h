// SPDX-License-Identifier: GPL-3.0-or-later
// Photos drawn small at the top of an inspector page, from the window's thumbnail cache.
// One photo is fitted whole into a 150-pixel band; several (at most five) are 76 x 50
// cards in a centred row, each covering the last 30 pixels of the one before.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QImage>
#include <QWidget>

namespace velmora {

class ThumbnailCache;
class ThumbnailSlot;

class PhotoHeader final : public QWidget {
    Q_OBJECT

  public:
    enum class Style { single, stack };
    static constexpr int cardWidth = 76, cardHeight = 50, overlap = 30, maxCards = 5;

    PhotoHeader(Style style, ThumbnailCache& thumbnails, QWidget* parent = nullptr);
    ~PhotoHeader() override;

    // Requests the photos again only when the list changes.
    void setPhotos(std::vector<std::string> urls);
    const std::vector<std::string>& photos() const { return m_urls; }
    // Where each card is drawn, in order (the stack style).
    std::vector<QRect> cardRects() const;

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Style m_style;
    std::vector<std::string> m_urls;
    ThumbnailCache& m_thumbnails;
    std::vector<std::unique_ptr<ThumbnailSlot>> m_slots;
};

} // namespace velmora
