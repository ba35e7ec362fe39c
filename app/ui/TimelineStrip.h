// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline's one painted row: a slide card per slide, a transition tile after each
// card whose built slide has a transition out (never after the last), the end drop
// zone, and the soundtrack bar under the row. No widget per card: the viewport paints
// the exposed rectangle at the scroll offset and hit-tests by item. Hover and drop
// state are kept by slide id, so they stay with their slide across a relayout.
//
// The layout, the built project, its timeline, the durations and the tile specs are
// redone only when the model says the preview's show changed (previewKeyModified) or
// the card width changed, never per paint or playhead tick.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QAbstractScrollArea>
#include <QPainterPath>

#include "app/ui/PaintedItems.h"
#include "app/ui/WaveformShape.h"
#include "engine/model/TransitionSpec.h"
#include "engine/util/Uuid.h"

namespace velmora {

class AppModel;
class ThumbnailCache;
class ThumbnailSlot;

class TimelineStrip final : public QAbstractScrollArea, public PaintedItems {
    Q_OBJECT

  public:
    static constexpr double padding = 8, captionHeight = 20, tileWidth = 40, endGap = 10, rowSpacing = 8,
                            barHeight = 38, barMinWidth = 260;

    struct Card {
        slideengine::Uuid id;
        QRectF rect; // content coordinates: caption bar and picture
        double duration = 0;
        std::optional<QRectF> tile;
        std::optional<slideengine::TransitionSpec> spec;
    };

    TimelineStrip(AppModel& model, ThumbnailCache& cache, QWidget* parent = nullptr);
    ~TimelineStrip() override;

    static double pictureHeight(double cardWidth) { return cardWidth * 9 / 16; }
    static int maxPixel(double cardWidth) { return cardWidth > 110 ? 480 : 240; }

    const std::vector<Card>& cards() const { return m_cards; }
    QRectF endZoneRect() const { return m_endZone; }
    QRectF soundtrackRect() const { return m_bar; }
    double contentWidth() const { return m_contentWidth; }
    double totalDuration() const { return m_total; }
    // How many times the layout was redone (tests and the benchmark).
    int layoutCount() const { return m_layouts; }

    // The card at a point of the viewport, by index in the model's items; -1 for none.
    int cardAt(const QPoint& viewportPosition) const;
    int tileAt(const QPoint& viewportPosition) const;
    bool endZoneAt(const QPoint& viewportPosition) const;
    bool soundtrackAt(const QPoint& viewportPosition) const;
    // A content rectangle in viewport coordinates.
    QRect toViewport(const QRectF& content) const;

    // The texts people read.
    static QString cardValue(double duration, bool overrides, int layers, bool current);
    static QString tileName(const slideengine::TransitionSpec& spec);
    static QString tileTooltip(const slideengine::TransitionSpec& spec);
    QString pillText() const;
    // One decimal with a point whatever the locale.
    static QString tenths(double value);

    int accessibleItemCount() const override;
    PaintedItem accessibleItem(int index) const override;
    void doAccessibleItemAction(int index, const QString& action) override;

    static inline const QString changeTransition = QStringLiteral("Đổi chuyển cảnh");
    static inline const QString audioDetails = QStringLiteral("Chi tiết âm thanh");

    // "Theo preset": the slide's own transition choice goes, in one change.
    static void followPreset(AppModel& model, const slideengine::Uuid& id);

  signals:
    // The tile of the slide at index asks for the transition picker.
    void pickerRequested(slideengine::Uuid id, QRect viewportRect);

  public slots:
    void relayout();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    enum class Target { none, card, endZone, soundtrack };
    void paintCard(QPainter& painter, int index);
    void paintTile(QPainter& painter, int index);
    void paintEndZone(QPainter& painter);
    void paintSoundtrack(QPainter& painter);
    void updateScrollRange();
    void repaintCard(const std::optional<slideengine::Uuid>& id);
    void repaintSelection();
    void clickCard(int index, Qt::KeyboardModifiers modifiers);
    void tileAction(int index);
    void startDrag(int index);
    void setDropTarget(Target target, std::optional<slideengine::Uuid> id);
    void scrollToCard(int index, bool centre);
    int indexOf(const slideengine::Uuid& id) const;
    void dropSlotsOutOfView();
    const QPainterPath& wavePath(const QRectF& rect, double scale);

    AppModel& m_model;
    ThumbnailCache& m_cache;
    std::vector<Card> m_cards;
    QRectF m_endZone, m_bar;
    double m_contentWidth = 0, m_contentHeight = 0, m_total = 0;
    int m_layouts = 0;
    std::optional<slideengine::Uuid> m_hover;
    int m_hoverTile = -1;
    Target m_dropTarget = Target::none;
    std::optional<slideengine::Uuid> m_dropCard;
    std::optional<slideengine::Uuid> m_pressed;
    QPoint m_pressAt;
    std::optional<int> m_lastSelected;
    std::map<slideengine::Uuid, std::unique_ptr<ThumbnailSlot>> m_slots;
    struct WaveKey {
        QSizeF size;
        double total, music, scale;
        bool loop;
        std::size_t peaks;
        bool operator==(const WaveKey&) const = default;
    };
    std::map<double, std::pair<WaveKey, QPainterPath>> m_waves; // by scale
};

} // namespace velmora
