// SPDX-License-Identifier: GPL-3.0-or-later
// A photo in a widget of the size its parent gives it: the placeholder at once, the
// cached or decoded thumbnail when it comes, filling or fitting the rectangle inside
// rounded corners.
#pragma once

#include <string>

#include <QWidget>

namespace velmora {

class ThumbnailCache;
class ThumbnailSlot;

class ThumbnailView final : public QWidget {
    Q_OBJECT

  public:
    enum class Mode { fit, fill };
    ThumbnailView(ThumbnailCache& cache, double cornerRadius, Mode mode, QWidget* parent = nullptr);

    void show(const std::string& url, int maxPixel);
    ThumbnailSlot& slot() const { return *m_slot; }

    // Draws image (or the placeholder when null) into box as the views and cells do.
    static void paint(QPainter& painter, const QRectF& box, const QImage& image, double cornerRadius,
                      Mode mode);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    ThumbnailSlot* m_slot;
    double m_radius;
    Mode m_mode;
};

} // namespace velmora
