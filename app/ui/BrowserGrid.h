// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's painted grid of photo cells, inside the panel's scroll area. Only
// the rows in view are painted, and only their cells hold a thumbnail slot; a slot
// is dropped when its cell leaves the view.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/ui/AdaptiveColumns.h"
#include "app/ui/PaintedItems.h"
#include "engine/image/ImageInfo.h"

namespace velmora {

class ThumbnailCache;
class ThumbnailSlot;

class BrowserGrid final : public QWidget, public PaintedItems {
    Q_OBJECT

  public:
    static constexpr double spacing = 8, paddingX = 12, paddingY = 8;
    static inline const QString addAction = QStringLiteral("Thêm vào timeline");

    BrowserGrid(ThumbnailCache& cache, QWidget* parent = nullptr);
    ~BrowserGrid() override;

    // The photos to show with their use counts, the highlighted photo, the least cell width.
    void setPhotos(std::vector<slideengine::ImageInfo> photos, std::vector<int> uses);
    void setSelected(std::optional<std::string> url);
    void setThumbSize(double size);
    // The part of the grid in view, in its own coordinates.
    void setViewport(const QRect& visible);

    const std::vector<slideengine::ImageInfo>& photos() const { return m_photos; }
    AdaptiveColumns columns() const;
    QRectF cellRect(int index) const;
    int indexAt(const QPoint& position) const;
    int maxPixel() const { return m_thumbSize > 110 ? 480 : 240; }
    // Thumbnail slots alive now (cells in view).
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    // Of those, the ones showing a photo rather than the placeholder.
    int shownCount() const;

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

    int accessibleItemCount() const override { return static_cast<int>(m_photos.size()); }
    PaintedItem accessibleItem(int index) const override;
    void doAccessibleItemAction(int index, const QString& action) override;

  signals:
    void clicked(int index);
    void activated(int index);       // double-click: add after the selected slide
    void appendRequested(int index); // context menu: add at the end
    void revealRequested(int index);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    double rowHeight(const AdaptiveColumns& columns) const;
    void startDrag(int index);
    void dropSlotsOutOfView();

    ThumbnailCache& m_cache;
    std::vector<slideengine::ImageInfo> m_photos;
    std::vector<int> m_uses;
    std::optional<std::string> m_selected;
    double m_thumbSize = 96;
    int m_hover = -1;
    QRect m_visible;
    QPoint m_pressAt;
    int m_pressed = -1;
    std::map<std::string, std::unique_ptr<ThumbnailSlot>> m_slots; // by photo URL
};

} // namespace velmora
