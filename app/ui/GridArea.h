// SPDX-License-Identifier: GPL-3.0-or-later
// The grid workspace's one painted widget inside its scroll area: the slide cards, then
// the unused photos' cards, in adaptive columns (thumbSize to 1.5 × thumbSize wide, 16
// apart, rows 24 apart, 24 of padding, at most 1600 wide and centred). Only the rows in
// view are painted and hold a thumbnail slot.
//
// Hover and the drop target are kept by slide id or photo URL, so they stay with their
// card when the timeline is reordered. Cards act on the model by id: nothing taken from
// the layout is used after a menu's or a drag's own event loop.
//
// Drops: a slide card takes slide drags and files before itself; the rest of the area,
// unused cards included, takes files only, appended.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QWidget>

#include "app/ui/AdaptiveColumns.h"
#include "app/ui/GridCards.h"
#include "app/ui/PaintedItems.h"

namespace velmora {

class AppModel;

class ThumbnailCache;
class ThumbnailSlot;

class GridArea final : public QWidget, public PaintedItems {
    Q_OBJECT

  public:
    static constexpr double columnSpacing = 16, rowSpacing = 24, padding = 24, maxWidth = 1600;

    GridArea(AppModel& model, ThumbnailCache& cache, QWidget* parent = nullptr);
    ~GridArea() override;

    void setCards(std::vector<GridSlide> slides, std::vector<GridUnused> unused);
    void setThumbSize(double size);
    // The part of the area in view, in its own coordinates.
    void setViewport(const QRect& visible);

    const std::vector<GridSlide>& slides() const { return m_slides; }
    const std::vector<GridUnused>& unused() const { return m_unused; }
    int cardCount() const { return static_cast<int>(m_slides.size() + m_unused.size()); }
    double thumbSize() const { return m_thumbSize; }
    AdaptiveColumns columns() const;
    // Cards count slides first, then unused photos.
    QRectF cardRect(int card) const;
    int cardAt(const QPoint& position) const;
    // The card of a slide, -1 when it is not shown.
    int cardOf(const slideengine::Uuid& id) const;
    // The slide card a drag over it would insert before.
    const std::optional<slideengine::Uuid>& dropTarget() const { return m_target; }
    // Thumbnail slots alive now (cards in view), and the ones showing a photo.
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    int shownCount() const;

    // What a card's drag carries, after making an unselected slide the only selected
    // one (without seeking): the slide's text payload (a move), or the photo's file URL
    // (a copy). Null for a card that cannot be dragged.
    std::unique_ptr<QMimeData> prepareDrag(int card, Qt::DropAction& action);

    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

    int accessibleItemCount() const override { return cardCount(); }
    PaintedItem accessibleItem(int index) const override;
    void doAccessibleItemAction(int index, const QString& action) override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    struct Layout {
        AdaptiveColumns columns;
        double left = 0;  // of the first column
        double pitch = 0; // of a row
    };
    void startDrag(int card);
    Layout layout() const;
    static Layout layoutFor(double width, double thumbSize);
    std::string keyOf(int card) const;
    void setHover(const std::string& key);
    void setTarget(std::optional<slideengine::Uuid> target);
    void updateCard(const std::string& key);
    // The verdict at a position; sets the drop target. True when accepted.
    bool takeDrag(QDropEvent& event);
    void open(const slideengine::Uuid& id);
    void dropSlotsOutOfView();
    const QPixmap& pictureFor(const std::string& url, const QImage& image, QSize size);

    AppModel& m_model;
    ThumbnailCache& m_cache;
    std::vector<GridSlide> m_slides;
    std::vector<GridUnused> m_unused;
    double m_thumbSize = 260;
    QRect m_visible;
    std::string m_hover;
    std::optional<slideengine::Uuid> m_target;
    QPoint m_pressAt;
    std::string m_pressed; // the key of the card a left press landed on
    std::map<std::string, std::unique_ptr<ThumbnailSlot>> m_slots; // by photo URL
    struct Picture {
        qint64 imageKey = 0;
        QSize size;
        QPixmap pixmap;
    };
    // The card pictures in view, by photo URL, made again when the image or the size changes.
    std::map<std::string, Picture> m_pictures;
};

} // namespace velmora
