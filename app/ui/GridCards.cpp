// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/GridCards.h"

#include <QFontMetricsF>
#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/ui/BrowserCell.h"
#include "app/ui/ThumbnailView.h"

namespace velmora {

QRectF GridThumb::pictureRect(const QRectF& card) {
    return {card.left(), card.top(), card.width(), card.width() / aspect};
}

void GridThumb::paint(QPainter& painter, const QRectF& picture, const QImage& image) {
    painter.fillRect(picture, Theme::card);
    ThumbnailView::paint(painter, picture, image, 0, ThumbnailView::Mode::fill);
}

double GridCard::height(double width) {
    return width / GridThumb::aspect + captionGap + captionHeight;
}

QRectF GridCard::captionRect(const QRectF& card) {
    const QRectF picture = GridThumb::pictureRect(card);
    return {card.left() + captionPadding, picture.bottom() + captionGap, card.width() - 2 * captionPadding,
            captionHeight};
}

QString GridSlide::caption() const {
    return QString::number(index + 1) + QStringLiteral(" · ") + BrowserCell::name(url);
}

QString GridSlide::durationText() const {
    return QString::number(duration, 'f', 1) + QLatin1Char('s');
}

QString GridSlide::accessibleName() const {
    return QStringLiteral("Slide ") + QString::number(index + 1) + QStringLiteral(", ") +
           BrowserCell::name(url);
}

QString GridSlide::accessibleValue() const {
    return QString::number(duration, 'f', 1) + QStringLiteral(" giây");
}

void GridSlide::paint(QPainter& painter, const QRectF& card, const QImage& image, State state) const {
    const QRectF picture = GridThumb::pictureRect(card);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(Painting::rounded(picture, GridCard::radius));
    GridThumb::paint(painter, picture, image);
    if (state.current)
        painter.fillRect(
            QRectF(picture.left(), picture.bottom() - currentBarHeight, picture.width(), currentBarHeight),
            Theme::accent);
    painter.setClipping(false);
    if (state.selected || state.hover) {
        const double line = state.selected ? 2 : 1;
        painter.setPen(QPen(state.selected ? Theme::accent : Theme::outline, line));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Painting::rounded(picture.adjusted(line / 2, line / 2, -line / 2, -line / 2),
                                           GridCard::radius - line / 2));
    }

    const QRectF caption = GridCard::captionRect(card);
    const QFont font = Theme::value();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    const QString seconds = durationText();
    const double secondsWidth = metrics.horizontalAdvance(seconds);
    painter.setPen(state.selected || ownDuration ? Theme::accent : Theme::secondary);
    painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter, seconds);
    double right = caption.right() - secondsWidth - 6;
    if (hasTexts) {
        const QRectF glyph(right - 14, caption.top(), 14, caption.height());
        Symbols::draw(painter, glyph, "textformat", 10, Theme::accent);
        right = glyph.left() - 6;
    }
    const QRectF label(caption.left(), caption.top(), std::max(0.0, right - 4 - caption.left()),
                       caption.height());
    painter.setPen(state.selected || state.hover ? Theme::text : Theme::secondary);
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(this->caption(), Qt::ElideMiddle, label.width()));

    if (state.targeted)
        painter.fillRect(QRectF(card.left() - dropBarOffset, card.top(), dropBarWidth, card.height()),
                         Theme::accent);
    painter.restore();
}

QString GridUnused::name() const {
    return BrowserCell::name(info.url);
}

void GridUnused::paint(QPainter& painter, const QRectF& card, const QImage& image, bool hover) const {
    const QRectF picture = GridThumb::pictureRect(card);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(Painting::rounded(picture, GridCard::radius));
    // The picture fades as one layer: the card fill under it must not show through the photo.
    const QRect pixels = picture.toAlignedRect();
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage layer(pixels.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    {
        QPainter inLayer(&layer);
        inLayer.translate(-pixels.topLeft());
        GridThumb::paint(inLayer, picture, image);
    }
    painter.setOpacity(hover ? hoverOpacity : restOpacity);
    painter.drawImage(pixels.topLeft(), layer);
    painter.setOpacity(1);
    painter.setClipping(false);

    const QRectF caption = GridCard::captionRect(card);
    const QFont font = Theme::value();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Theme::secondary);
    painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter, unusedText);
    const double right = caption.right() - metrics.horizontalAdvance(unusedText) - 6 - 4;
    const QRectF label(caption.left(), caption.top(), std::max(0.0, right - caption.left()),
                       caption.height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(name(), Qt::ElideMiddle, label.width()));
    painter.restore();
}

} // namespace velmora
