// SPDX-License-Identifier: GPL-3.0-or-later
// The grid workspace's cards, painted inside the grid's one widget: GridThumb, the 16:9
// picture both cards show (the photo scaled to fill and cropped); GridSlide, the card
// of one timeline slide; GridUnused, the faded card of a photo no slide shows yet.
// Each card is a value drawn from what the grid hands it; hover, selection and the drop
// bar are passed in, kept by the grid under the slide's id or the photo's URL.
#pragma once

#include <string>

#include <QImage>
#include <QPixmap>
#include <QRectF>
#include <QString>

#include "engine/image/ImageInfo.h"
#include "engine/util/Uuid.h"

class QPainter;

namespace velmora {

struct GridThumb {
    static constexpr double aspect = 16.0 / 9.0;
    // Every card asks for this size, so one cached image serves every card width.
    static constexpr int maxPixel = 640;

    // In whole pixels for a card of whole pixels, so pictures are drawn as plain copies.
    static QRectF pictureRect(const QRectF& card);
    static double pictureHeight(double width);
    // The card fill, then the image (null: the placeholder) filling the frame, cropped.
    static void paint(QPainter& painter, const QRectF& picture, const QImage& image);
    // The picture of a card as it is drawn, rounded corners included, made once per
    // image and card size rather than scaled again on every paint.
    static QPixmap render(const QImage& image, QSize size, qreal devicePixelRatio);
};

// Shared by both cards.
struct GridCard {
    static constexpr double radius = 12, captionGap = 8, captionHeight = 18, captionPadding = 4;
    static double height(double width);
    static QRectF captionRect(const QRectF& card);
};

struct GridSlide {
    int index = 0; // position in the whole timeline, also while the grid is filtered
    slideengine::Uuid id;
    std::string url;
    double duration = 0;      // seconds in the built project
    bool ownDuration = false; // the slide overrides the show's duration
    bool hasTexts = false;

    static inline const QString tooltip = QStringLiteral("Nhấp đúp: mở ở màn chính");
    static inline const QString openAction = QStringLiteral("Mở ở màn chính");
    // The drop bar stands in the gap before the card.
    static constexpr double dropBarOffset = 9, dropBarWidth = 3, currentBarHeight = 3;

    // "3 · IMG_0042"
    QString caption() const;
    // "5.0s", with a point whatever the locale
    QString durationText() const;
    // "Slide 3, IMG_0042" and "5.0 giây"
    QString accessibleName() const;
    QString accessibleValue() const;

    struct State {
        bool selected = false;
        bool current = false;
        bool hover = false;
        bool targeted = false;
    };
    // picture: GridThumb::render of the card's size
    void paint(QPainter& painter, const QRectF& card, const QPixmap& picture, State state) const;
};

struct GridUnused {
    slideengine::ImageInfo info;

    static inline const QString tooltip = QStringLiteral("Nhấp đúp: thêm vào timeline");
    static inline const QString addAction = QStringLiteral("Thêm vào timeline");
    static inline const QString unusedText = QStringLiteral("Chưa dùng");
    static inline const QString accessibleValue = QStringLiteral("chưa dùng");
    static constexpr double restOpacity = 0.45, hoverOpacity = 0.8;

    QString name() const;
    void paint(QPainter& painter, const QRectF& card, const QPixmap& picture, bool hover) const;
};

} // namespace velmora
