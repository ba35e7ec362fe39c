// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/ThumbnailView.h"

#include <QPainter>
#include <QPainterPath>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"
#include "app/ui/ThumbnailSlot.h"

namespace velmora {

// Draws the slot's current image into the widget, repainting each time the slot signals a change.
// The static paint() does the drawing for any painter, which lets the timeline's cards share it.
ThumbnailView::ThumbnailView(ThumbnailCache& cache, double cornerRadius, Mode mode, QWidget* parent)
    : QWidget(parent), m_slot(new ThumbnailSlot(cache, this)), m_radius(cornerRadius), m_mode(mode) {
    connect(m_slot, &ThumbnailSlot::changed, this, qOverload<>(&QWidget::update));
}

void ThumbnailView::show(const std::string& url, int maxPixel) {
    m_slot->show(url, maxPixel);
}

void ThumbnailView::paint(QPainter& painter, const QRectF& box, const QImage& image, double cornerRadius,
                          Mode mode) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (cornerRadius > 0)
        painter.setClipPath(Painting::rounded(box, cornerRadius), Qt::IntersectClip);
    else
        painter.setClipRect(box, Qt::IntersectClip);
    // The control colour goes down first: it is the placeholder, and it also shows beside a fitted
    // image.
    painter.fillRect(box, Theme::control);
    if (!image.isNull() && box.width() > 0 && box.height() > 0) {
        // A 400 by 300 image in a 100 by 100 box becomes about 133 by 100 when filling, with the
        // sides clipped, and 100 by 75 when fitting.
        const QSizeF size = QSizeF(image.size())
                                .scaled(box.size(), mode == Mode::fill ? Qt::KeepAspectRatioByExpanding
                                                                       : Qt::KeepAspectRatio);
        QRectF target(QPointF(), size);
        target.moveCenter(box.center());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, image);
    }
    painter.restore();
}

void ThumbnailView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_slot->image(), m_radius, m_mode);
}

} // namespace velmora
