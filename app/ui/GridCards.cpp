// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/GridCards.h"

#include <cmath>

#include <QFontMetricsF>
#include <QPainter>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/ui/BrowserCell.h"
#include "app/ui/ThumbnailView.h"

namespace velmora {

// Computes the geometry of the grid's cards and draws them, a picture on top and a caption line
// below. The drawing has two stages: GridThumb::render() turns a photo into a rounded pixmap of
// the card's size, and the cards' paint() methods copy that pixmap and add state marks and text.
// Both kinds of card place picture and caption through the same helpers, so they line up in a row.
// The caller has to render the pixmap for the same card width it later paints.
QRectF GridThumb::pictureRect(const QRectF& card) {
    return {card.left(), card.top(), card.width(), pictureHeight(card.width())};
}

double GridThumb::pictureHeight(double width) {
    // Rounded to a whole pixel: a width of 297 gives 167.06, so 167.
    return std::round(width / aspect);
}

QPixmap GridThumb::render(const QImage& image, QSize size, qreal devicePixelRatio) {
    // Allocated in device pixels but painted in logical ones: 297 by 167 at ratio 2 is 594 by 334
    // pixels. Setting the ratio before the painter starts makes it scale the coordinates.
    QPixmap picture(size * devicePixelRatio);
    picture.setDevicePixelRatio(devicePixelRatio);
    // A new pixmap has undefined content, and the corners outside the rounded clip are never
    // painted, so they must start out transparent.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, size.width(), size.height());
    painter.setClipPath(Painting::rounded(box, GridCard::radius));
    paint(painter, box, image);
    return picture;
}

void GridThumb::paint(QPainter& painter, const QRectF& picture, const QImage& image) {
    painter.fillRect(picture, Theme::card);
    ThumbnailView::paint(painter, picture, image, 0, ThumbnailView::Mode::fill);
}

double GridCard::height(double width) {
    // For a width of 297 this is 167 + 8 + 18 = 193.
    return GridThumb::pictureHeight(width) + captionGap + captionHeight;
}

// For a card 297 wide at the origin, the caption starts at (4, 175) and is 289 wide and 18 high.
QRectF GridCard::captionRect(const QRectF& card) {
    const QRectF picture = GridThumb::pictureRect(card);
    return {card.left() + captionPadding, picture.bottom() + captionGap, card.width() - 2 * captionPadding,
            captionHeight};
}

QString GridSlide::caption() const {
    // The index counts from 0, the shown number from 1.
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

void GridSlide::paint(QPainter& painter, const QRectF& card, const QPixmap& picture, State state) const {
    const QRectF box = GridThumb::pictureRect(card);
    painter.save();
    painter.drawPixmap(box.topLeft(), picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (state.current) {
        // The clip cuts the bar to the picture's rounded lower corners. It is lifted right after,
        // as the caption below lies outside it and would not appear.
        painter.setClipPath(Painting::rounded(box, GridCard::radius));
        painter.fillRect(QRectF(box.left(), box.bottom() - currentBarHeight, box.width(), currentBarHeight),
                         Theme::accent);
        painter.setClipping(false);
    }
    if (state.selected || state.hover) {
        const double line = state.selected ? 2 : 1;
        painter.setPen(QPen(state.selected ? Theme::accent : Theme::outline, line));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path moves in by half the line to keep the stroke
        // inside the picture. A line of 2 gives an inset of 1 and a radius of 11.
        painter.drawPath(Painting::rounded(box.adjusted(line / 2, line / 2, -line / 2, -line / 2),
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
    // The caption is filled from the right, and the name gets what remains. With a caption from 4
    // to 293 and seconds 30 wide, right is 257, the glyph takes 243 to 257, and the label runs
    // from 4 to 233.
    double right = caption.right() - secondsWidth - 6;
    if (hasTexts) {
        const QRectF glyph(right - 14, caption.top(), 14, caption.height());
        Symbols::draw(painter, glyph, "textformat", 10, Theme::accent);
        right = glyph.left() - 6;
    }
    // On a very narrow card the remaining width would be negative; it stops at 0.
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

void GridUnused::paint(QPainter& painter, const QRectF& card, const QPixmap& picture, bool hover) const {
    painter.save();
    // The picture fades as one layer: the card fill under it never shows through the photo.
    painter.setOpacity(hover ? hoverOpacity : restOpacity);
    painter.drawPixmap(GridThumb::pictureRect(card).topLeft(), picture);
    // Only the picture fades; the caption is drawn at full strength.
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF caption = GridCard::captionRect(card);
    const QFont font = Theme::value();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(Theme::secondary);
    painter.drawText(caption, Qt::AlignRight | Qt::AlignVCenter, unusedText);
    const double right = caption.right() - metrics.horizontalAdvance(unusedText) - 6 - 4;
    const QRectF label(caption.left(), caption.top(), std::max(0.0, right - caption.left()),
                       caption.height());
    // The pen and font set for the label on the right still apply here, so both texts look alike.
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(name(), Qt::ElideMiddle, label.width()));
    painter.restore();
}

} // namespace velmora
