// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/BrowserCell.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QUrl>

#include "app/kit/Painting.h"
#include "app/kit/Theme.h"
#include "app/ui/ThumbnailView.h"

namespace velmora {

// Measures, names and paints one cell without keeping any state; the caller passes in everything,
// selection and hover included. The picture takes the cell's full width at 16:9 and the name line
// follows below the gap: a width of 160 gives 90 for the picture, 5 for the gap and then one line
// of the small font. height(), pictureRect() and the name line in paint() share this arrangement
// and must change together.
double BrowserCell::height(double width) {
    return width * 9.0 / 16.0 + spacing + QFontMetricsF(Theme::small()).height();
}

QRectF BrowserCell::pictureRect(const QRectF& cell) {
    return {cell.left(), cell.top(), cell.width(), cell.width() * 9.0 / 16.0};
}

QString BrowserCell::name(const std::string& url) {
    const QString file = QUrl(QString::fromStdString(url)).fileName();
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name, so ".photo" stays whole, as does a name without a
    // dot, where the index is -1.
    return dot > 0 ? file.left(dot) : file;
}

QString BrowserCell::usesText(int uses) {
    return uses <= 0 ? QStringLiteral("chưa dùng") : QStringLiteral("đã dùng %1 lần").arg(uses);
}

QString BrowserCell::badgeText(int uses) {
    return uses >= 2 ? QStringLiteral("×%1").arg(uses) : QString();
}

void BrowserCell::paint(QPainter& painter, const QRectF& cell, const QString& name, const QImage& image,
                        bool selected, int uses, bool hover) {
    const QRectF picture = pictureRect(cell);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The clip rounds the corners of the well, the image and the strip alike. It has to be off
    // before the name is drawn, which lies outside the picture.
    painter.setClipPath(Painting::rounded(picture, radius));
    painter.fillRect(picture, Theme::well);
    ThumbnailView::paint(painter, picture, image, 0, ThumbnailView::Mode::fill);
    if (uses >= 1)
        painter.fillRect(QRectF(picture.left(), picture.bottom() - 2, picture.width(), 2), Theme::accent);
    painter.setClipping(false);

    if (selected || hover) {
        const double line = selected ? 2 : 1;
        QPen pen(selected ? Theme::selection : Theme::outline, line);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the path moves in by half the line: a 2 px ring is
        // inset by 1 with radius 5, and its outer edge meets the picture's edge.
        painter.drawPath(
            Painting::rounded(picture.adjusted(line / 2, line / 2, -line / 2, -line / 2), radius - line / 2));
    }

    if (const QString badge = badgeText(uses); !badge.isEmpty()) {
        QFont font = Theme::font(10, Theme::Weight::semibold);
        const QFontMetricsF metrics(font);
        const QSizeF size(metrics.horizontalAdvance(badge) + 12, metrics.height() + 2);
        const QRectF box(picture.right() - 4 - size.width(), picture.top() + 4, size.width(), size.height());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accentContainer);
        painter.drawPath(Painting::capsule(box));
        painter.setFont(font);
        painter.setPen(Theme::onAccentContainer);
        painter.drawText(box, Qt::AlignCenter, badge);
    }

    const QFont font = Theme::small();
    const QFontMetricsF metrics(font);
    const QRectF line(cell.left(), picture.bottom() + spacing, cell.width(), metrics.height());
    painter.setFont(font);
    painter.setPen(selected || hover ? Theme::text : Theme::secondary);
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignVCenter,
                     metrics.elidedText(name, Qt::ElideMiddle, line.width()));
    painter.restore();
}

} // namespace velmora
