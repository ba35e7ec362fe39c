// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/PhotoHeader.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Theme.h"
#include "app/ui/ThumbnailSlot.h"

namespace velmora {

// Holds one thumbnail slot per url and paints whatever images the slots have so far. setPhotos
// replaces m_urls and m_slots together, so slot i belongs to url i; a slot's change signal
// schedules a repaint. cardRects counts m_urls, which lets paintEvent index m_slots with the same
// i. A photo still without an image leaves an empty band or a plain card.
PhotoHeader::PhotoHeader(Style style, ThumbnailCache& thumbnails, QWidget* parent)
    : QWidget(parent), m_style(style), m_thumbnails(thumbnails) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(style == Style::single ? 150 : cardHeight + 24);
}

// Defined here because destroying the unique_ptr slots needs the full ThumbnailSlot type, which
// the header only declares.
PhotoHeader::~PhotoHeader() = default;

QSize PhotoHeader::sizeHint() const {
    return {300, height()};
}

void PhotoHeader::setPhotos(std::vector<std::string> urls) {
    if (m_style == Style::stack && urls.size() > maxCards) urls.resize(maxCards);
    if (m_style == Style::single && urls.size() > 1) urls.resize(1);
    // Compared after the trim, so a change past the fifth card (or past the first photo in the
    // single style) requests nothing.
    if (urls == m_urls) return;
    m_urls = std::move(urls);
    m_slots.clear();
    const int pixels = m_style == Style::single ? ThumbnailCache::servingSize : ThumbnailCache::smallSize;
    for (const auto& url : m_urls) {
        auto slot = std::make_unique<ThumbnailSlot>(m_thumbnails);
        // Connected before show(), so a change signalled during that call still repaints. update()
        // has several overloads; qOverload<> picks the one without arguments.
        connect(slot.get(), &ThumbnailSlot::changed, this, qOverload<>(&QWidget::update));
        slot->show(url, pixels);
        m_slots.push_back(std::move(slot));
    }
    update();
}

std::vector<QRect> PhotoHeader::cardRects() const {
    std::vector<QRect> rects;
    const int n = static_cast<int>(m_urls.size());
    if (n == 0) return rects;
    // The first card counts in full and each later one adds 46 pixels: five cards take 76 + 4 * 46
    // = 260, so a width of 300 leaves 20 on each side.
    const int row = cardWidth + (n - 1) * (cardWidth - overlap);
    const int left = (width() - row) / 2;
    for (int i = 0; i < n; ++i)
        rects.emplace_back(left + i * (cardWidth - overlap), 12, cardWidth, cardHeight);
    return rects;
}

void PhotoHeader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Theme::well);
    if (m_style == Style::single) {
        if (!m_slots.empty() && !m_slots[0]->image().isNull()) {
            const QImage& image = m_slots[0]->image();
            const QSize fitted = image.size().scaled(size(), Qt::KeepAspectRatio);
            // A 400 x 300 image in a 300 x 150 band becomes 200 x 150 at x 50. Its y is (149 -
            // 150) / 2, which truncates to 0, and the divider painted afterwards covers its bottom
            // row.
            const QRect box(QPoint((width() - fitted.width()) / 2, (height() - 1 - fitted.height()) / 2),
                            fitted);
            painter.drawImage(box, image);
        }
        painter.fillRect(QRect(0, height() - 1, width(), 1), Theme::divider);
        return;
    }
    const auto rects = cardRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QRectF card = rects[i];
        QPainterPath shape;
        shape.addRoundedRect(card, 6, 6);
        // A soft dark edge stands in for the shadow.
        for (int r = 3; r >= 1; --r) {
            // The largest ring is filled first and the smaller ones over it, so the translucent
            // black adds up towards the card.
            QPainterPath halo;
            halo.addRoundedRect(card.adjusted(-r, -r, r, r), 6 + r, 6 + r);
            painter.fillPath(halo, QColor(0, 0, 0, 40));
        }
        painter.fillPath(shape, Theme::card);
        if (const QImage& image = m_slots[i]->image(); !image.isNull()) {
            painter.save();
            painter.setClipPath(shape);
            // Fills the card and lets the clip cut the excess: a 400 x 300 image becomes 76 x 57,
            // losing 3.5 pixels at the top and at the bottom.
            const QSize filled = image.size().scaled(card.size().toSize(), Qt::KeepAspectRatioByExpanding);
            const QRectF box(card.center().x() - filled.width() / 2.0,
                             card.center().y() - filled.height() / 2.0, filled.width(), filled.height());
            painter.drawImage(box, image);
            painter.restore();
        }
        painter.setPen(QPen(Theme::divider, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
}

} // namespace velmora
