// SPDX-License-Identifier: GPL-3.0-or-later
// One photo of the browser grid, painted: the 16:9 picture on the well, the accent
// strip when the photo is used, the ×n badge from two uses, the selection or hover
// ring, and the file name without its last extension, elided in the middle.
#pragma once

#include <string>

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace velmora {

struct BrowserCell {
    static constexpr double spacing = 5, radius = 6;

    // The cell's height for a column width: the picture and the name line.
    static double height(double width);
    static QRectF pictureRect(const QRectF& cell);

    // "holiday.photo" for ".../holiday.photo.jpg".
    static QString name(const std::string& url);
    // "chưa dùng", "đã dùng 3 lần".
    static QString usesText(int uses);
    // "×3" from two uses, else empty.
    static QString badgeText(int uses);

    static void paint(QPainter& painter, const QRectF& cell, const QString& name, const QImage& image,
                      bool selected, int uses, bool hover);
};

} // namespace velmora
