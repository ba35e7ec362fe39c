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
#include <set>
#include <utility>
#include <vector>

#include <QAbstractScrollArea>
#include <QPainterPath>
#include <QTimer>
#include <QVariantAnimation>

#include "app/ui/PaintedItems.h"
#include "app/ui/WaveformShape.h"
#include "engine/model/TransitionSpec.h"
#include "engine/util/Uuid.h"

namespace velmora {

class AppModel;
class ThumbnailCache;
class ThumbnailSlot;
struct SlideItem;

class TimelineStrip final : public QAbstractScrollArea, public PaintedItems {
    Q_OBJECT

  public:
    static constexpr double padding = 8, captionHeight = 20, tileWidth = 40, endGap = 10, rowSpacing = 8,
                            barHeight = 38, minimumBarWidth = 260;
    // A drag this close to either end scrolls the row by edgeStep every 16 ms.
    static constexpr int edgeZone = 24, edgeStep = 12;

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
    // Where the scroll is heading: the end of a running scroll animation, else the value.
    int scrollTarget() const;
    static constexpr int selectionScrollMs = 200, playheadScrollMs = 300, moveEaseMs = 200;
    // The drop marker on show: a card's id, the end zone or the soundtrack bar.
    enum class Target { none, card, endZone, soundtrack };
    Target dropTarget() const { return m_dropTarget; }
    std::optional<slideengine::Uuid> dropCard() const { return m_dropCard; }
    // Where a card is drawn now, in content x: its place, or on its way there after a move.
    double drawnLeft(int index) const;
    // The bounding rectangle of what the last paint event exposed (tests).
    QRect lastPaintedRect() const { return m_lastPainted; }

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
    static inline const QString noMusicHint = QStringLiteral("Chưa có nhạc nền · kéo file nhạc vào đây");
    // The soundtrack bar's least width: 260, or what the hint without music needs.
    double barMinWidth() const;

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
    void paintCard(QPainter& painter, int index);
    static void drawCard(QPainter& painter, const QRectF& box, int index, const SlideItem& item,
                         double duration, bool selected, bool primary, bool current, bool hover,
                         const QImage& thumbnail);
    struct DrawnCard;
    static const QImage& pictureFor(DrawnCard& drawn, const QImage& thumbnail, const QSizeF& cardSize,
                                    double ratio);
    void paintTile(QPainter& painter, int index);
    void paintEndZone(QPainter& painter);
    void paintSoundtrack(QPainter& painter, const QRectF& exposed);
    void updateScrollRange();
    void repaintCard(const std::optional<slideengine::Uuid>& id);
    void repaintSelection();
    void rememberPaintedState();
    // What a drag at this viewport point would land on, given its verdict.
    std::pair<Target, std::optional<slideengine::Uuid>> placeAt(const QPoint& at, bool files) const;
    void edgeScrollStep();
    // The displacement a card is drawn with while it eases into its new place.
    double easeOffset(const slideengine::Uuid& id) const;
    void clickCard(int index, Qt::KeyboardModifiers modifiers);
    void tileAction(int index);
    void startDrag(int index);
    void setDropTarget(Target target, std::optional<slideengine::Uuid> id);
    void scrollToCard(int index, bool centre);
    int indexOf(const slideengine::Uuid& id) const;
    void dropSlotsOutOfView();
    // The envelope's top points for the lane at this scale, cached.
    const std::vector<QPointF>& waveTops(const QRectF& rect, double scale);

    AppModel& m_model;
    ThumbnailCache& m_cache;
    std::vector<Card> m_cards;
    QRectF m_endZone, m_bar;
    double m_contentWidth = 0, m_contentHeight = 0, m_total = 0;
    int m_layouts = 0;
    std::optional<slideengine::Uuid> m_hover, m_hoverTile;
    Target m_dropTarget = Target::none;
    std::optional<slideengine::Uuid> m_dropCard;
    std::optional<slideengine::Uuid> m_pressed;
    QPoint m_pressAt;
    Qt::KeyboardModifiers m_pressModifiers;
    // The selection and playhead as last painted, so a change repaints only its cards.
    std::set<slideengine::Uuid> m_paintedSelected;
    std::optional<slideengine::Uuid> m_paintedPrimary, m_paintedCurrent;
    QVariantAnimation m_scroll;
    // While a drag is near either end, the row scrolls on by itself.
    QTimer m_edgeScroll;
    QPoint m_dragAt;
    bool m_dragFiles = false;
    // A slide dropped here eases into its place: where each card was drawn before.
    std::optional<slideengine::Uuid> m_easeAfterDrop;
    std::map<slideengine::Uuid, double> m_easeFrom;
    QVariantAnimation m_ease;
    QRect m_lastPainted;
    bool m_painting = false;
    std::map<slideengine::Uuid, std::unique_ptr<ThumbnailSlot>> m_slots;
    // Each card in view as last drawn, with everything its look depends on.
    struct CardLook {
        int index = -1;
        double duration = 0;
        QSizeF size;
        std::string url;
        bool ownDuration = false, overrides = false, texts = false;
        bool selected = false, primary = false, current = false, hover = false;
        qint64 thumbnail = 0;
        double ratio = 1;
        bool operator==(const CardLook&) const = default;
    };
    struct DrawnCard {
        CardLook look;
        QImage image;
        // The thumbnail scaled to the card's picture, and what it was scaled from.
        QImage picture;
        qint64 pictureOf = 0;
        QSize pictureTarget;
    };
    std::map<slideengine::Uuid, DrawnCard> m_cardImages;
    struct WaveKey {
        QSizeF size;
        double total, music, scale;
        bool loop;
        std::size_t peaks;
        bool operator==(const WaveKey&) const = default;
    };
    std::map<double, std::pair<WaveKey, std::vector<QPointF>>> m_waves; // by scale
    QImage m_lane; // the envelope in view, filled afresh each paint
    QString m_pillText;
    double m_pillWidth = -1; // of m_pillText
};

} // namespace velmora
