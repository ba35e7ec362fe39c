// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/TimelineStrip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QToolTip>

#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/model/TransitionLabels.h"
#include "app/ui/DropHandling.h"
#include "app/ui/SlideMenu.h"
#include "app/ui/ThumbnailSlot.h"
#include "app/ui/ThumbnailView.h"
#include "engine/model/Timeline.h"
#include "engine/util/FileUrl.h"

namespace velmora {

using slideengine::Uuid;

namespace {

// Lays out the slides, their transition tiles, the end zone and the soundtrack bar in content
// coordinates, then paints and hit-tests them without child widgets. relayout() rebuilds the
// geometry from the model, and the mouse, drag, tooltip and accessibility code all read that same
// geometry. Painting creates thumbnail slots and card images on demand, and dropSlotsOutOfView()
// releases those far from the view. Input goes to the model, whose signals come back as a relayout
// or as a repaint of the cards that changed. Cards are remembered by id across events, because an
// index holds only until the next relayout.
QString fileStem(const std::string& url) {
    const QString text = QString::fromStdString(url);
    QString name = text.section(QLatin1Char('/'), -1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in first place is part of the name: "a.b.jpg" becomes "a.b", while ".jpg" stays whole.
    if (dot > 0) name.truncate(dot);
    return name;
}

void dashedBox(QPainter& painter, const QRectF& box, const QColor& colour, const QRectF& exposed) {
    QPen pen(colour, 1);
    pen.setDashPattern({4, 3});
    pen.setCapStyle(Qt::FlatCap);
    painter.setBrush(Qt::NoBrush);
    // Half a pixel inwards puts the one-pixel line on whole pixels inside the box.
    const QRectF line = box.adjusted(0.5, 0.5, -0.5, -0.5);
    // Dashing a box as wide as 500 slides would cut its whole outline into dashes on
    // every paint: draw only the ends in view and the stretch of edge in view, with the
    // dashes in step with the box's left end so they stay put while scrolling.
    if (box.left() >= exposed.left() - 20 && box.right() <= exposed.right() + 20) {
        painter.setPen(pen);
        painter.drawPath(Painting::rounded(line, 12));
        return;
    }
    painter.save();
    constexpr double cap = 20;
    if (box.left() + cap >= exposed.left()) {
        painter.setPen(pen);
        painter.setClipRect(QRectF(box.left() - 1, box.top() - 1, cap + 1, box.height() + 2),
                            Qt::IntersectClip);
        // The left end is drawn as a short rounded box 80 wide, clipped to its first 20 pixels, so
        // the cost does not grow with the width of the real box.
        painter.drawPath(Painting::rounded(QRectF(line.left(), line.top(), 4 * cap, line.height()), 12));
        // Restoring drops this end's clip before the next piece is drawn, and the new save keeps
        // the final restore balanced.
        painter.restore();
        painter.save();
    }
    if (box.right() - cap <= exposed.right()) {
        // The dash period is 4 + 3 = 7. The short box for the right end starts 80 before the right
        // edge, so its pattern is advanced by the width it skips: a box 1000 wide skips 920, and
        // 920 mod 7 gives an offset of 3.
        pen.setDashOffset(std::fmod(box.width() - 4 * cap, 7.0));
        painter.setPen(pen);
        painter.setClipRect(QRectF(box.right() - cap, box.top() - 1, cap + 1, box.height() + 2),
                            Qt::IntersectClip);
        painter.drawPath(
            Painting::rounded(QRectF(line.right() - 4 * cap, line.top(), 4 * cap, line.height()), 12));
        painter.restore();
        painter.save();
    }
    const double from = std::max(box.left() + cap, exposed.left() - 7);
    const double to = std::min(box.right() - cap, exposed.right() + 7);
    if (from < to) {
        // Start on a whole dash period so the pattern lines up with the left end.
        const double start = box.left() + cap + std::floor((from - box.left() - cap) / 7) * 7;
        pen.setDashOffset(std::fmod(cap, 7.0));
        painter.setPen(pen);
        painter.drawLine(QPointF(start, line.top()), QPointF(to, line.top()));
        painter.drawLine(QPointF(start, line.bottom()), QPointF(to, line.bottom()));
    }
    painter.restore();
}

} // namespace

// The constructor connects the model before calling relayout(), which fills the cards and scroll
// ranges for the first time. The animations and timers are configured up front because relayout()
// already stops m_ease and may start it.
TimelineStrip::TimelineStrip(AppModel& model, ThumbnailCache& cache, QWidget* parent)
    : QAbstractScrollArea(parent), m_model(model), m_cache(cache) {
    PaintedItems::installFactory();
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Without tracking, moves would arrive only while a button is held, and hovering would not be
    // noticed.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover the exposed area
    // itself, which its first fill does.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    connect(&model, &AppModel::previewKeyModified, this, &TimelineStrip::relayout);
    connect(&model, &AppModel::timelineCardWidthChanged, this, &TimelineStrip::relayout);
    connect(&model, &AppModel::selectedIDChanged, this, [this] {
        repaintSelection();
        const auto& id = m_model.selectedID();
        // During playback the view follows the current slide instead, through the connection to
        // currentSlideChanged, so a selection change must not pull it elsewhere.
        if (!m_model.isPlaying() && id) scrollToCard(indexOf(*id), false);
    });
    // One click may raise both selection signals. The second call to repaintSelection() finds
    // nothing left to compare and returns without repainting.
    connect(&model, &AppModel::selectedIDsChanged, this, &TimelineStrip::repaintSelection);
    connect(&model, &AppModel::currentSlideChanged, this, [this] {
        const auto current = m_model.currentSlide();
        repaintSelection();
        if (m_model.isPlaying() && current && *current >= 0 && *current < static_cast<int>(m_cards.size()))
            scrollToCard(*current, true);
    });
    for (auto signal : {&AppModel::musicURLChanged, &AppModel::musicDurationChanged,
                        &AppModel::waveformChanged, &AppModel::musicOptionsChanged})
        connect(&model, signal, this, [this] {
            // The cached envelopes are keyed by sizes and lengths, not by the peaks.
            m_waves.clear();
            viewport()->update(toViewport(m_bar));
        });
    m_scroll.setEasingCurve(QEasingCurve::InOutQuad);
    connect(&m_scroll, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { horizontalScrollBar()->setValue(value.toInt()); });
    // A step every 16 milliseconds is about 60 a second.
    m_edgeScroll.setInterval(16);
    connect(&m_edgeScroll, &QTimer::timeout, this, &TimelineStrip::edgeScrollStep);
    m_ease.setStartValue(0.0);
    m_ease.setEndValue(1.0);
    m_ease.setDuration(moveEaseMs);
    m_ease.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_ease, &QVariantAnimation::valueChanged, this, [this] { viewport()->update(); });
    connect(&m_ease, &QVariantAnimation::finished, this, [this] {
        // An empty m_easeFrom sends paintEvent back to its binary search, so the offsets are
        // cleared as soon as the cards have arrived.
        m_easeFrom.clear();
        viewport()->update();
    });
    relayout();
}

TimelineStrip::~TimelineStrip() = default;

// Rebuilds the whole geometry from the model's current slides. The old positions must be read
// before m_cards and m_easeFrom are cleared, and the scroll ranges and slots are updated after the
// new cards are in place. Any change to the content rectangles has to go through here, since hit
// tests and painting trust them without checking.
void TimelineStrip::relayout() {
    ++m_layouts;
    const double w = m_model.timelineCardWidth(), h = pictureHeight(w);
    const slideengine::Project project = m_model.makeProject();
    const slideengine::Timeline timeline(project.slides);
    m_total = timeline.totalDuration();
    const auto& items = m_model.items();
    const std::size_t n = items.size();
    // After a slide drop, cards that only changed places ease from where they were.
    std::map<Uuid, double> before;
    // The exchange uses up the drop mark even when the number of slides differs, so it cannot
    // start an easing in a later relayout. Adding easeOffset() records where a card is drawn now,
    // so a second drop during an easing continues from there without a jump.
    if (std::exchange(m_easeAfterDrop, std::nullopt) && n == m_cards.size())
        for (const Card& card : m_cards)
            before[card.id] = card.rect.left() + easeOffset(card.id);
    m_cards.clear();
    m_cards.reserve(n);
    double x = padding;
    for (std::size_t i = 0; i < n; ++i) {
        Card card;
        card.id = items[i].id;
        card.rect = QRectF(x, padding, w, captionHeight + h);
        card.duration = i < project.slides.size() ? project.slides[i].duration : 0;
        x += w;
        // The transition belongs to the slide on its left, and the last slide gets no tile. The
        // spec and tile are set together, so code that has found a tile may read the spec. With
        // cards 96 wide, the first tile starts at padding + 96 and the second card at padding + 96
        // + tileWidth.
        if (i + 1 < n && i < project.slides.size() && project.slides[i].transition &&
            i < timeline.entries().size()) {
            card.spec = project.slides[i].transition;
            card.tile = QRectF(x, padding, tileWidth, captionHeight + h);
            x += tileWidth;
        }
        m_cards.push_back(std::move(card));
    }
    const bool empty = n == 0;
    if (!empty) x += endGap;
    m_endZone = QRectF(x, padding, empty ? 260 : 64, h + 20);
    x = m_endZone.right();
    const double rowWidth = x - padding;
    // The bar starts under the first card and ends under the right edge of the end zone, unless
    // its minimum width is greater. In that case the bar, and not the row, sets the content width
    // below.
    m_bar = QRectF(padding, padding + captionHeight + h + rowSpacing, std::max(barMinWidth(), rowWidth),
                   barHeight);
    m_contentWidth = std::max(x, m_bar.right()) + padding;
    m_contentHeight = m_bar.bottom() + padding;
    // Hover and drop marks survive a relayout as long as their slide still exists. The hovered
    // tile is simply forgotten, because a tile can vanish while its slide stays; the next mouse
    // move finds it again.
    if (m_hover && indexOf(*m_hover) < 0) m_hover = std::nullopt;
    if (m_dropCard && indexOf(*m_dropCard) < 0) m_dropCard = std::nullopt;
    m_hoverTile = std::nullopt;
    m_ease.stop();
    m_easeFrom.clear();
    if (!before.empty() && before.size() == m_cards.size()) {
        for (const Card& card : m_cards) {
            const auto was = before.find(card.id);
            // A card without an old position means the slides themselves changed, not just their
            // order, so the easing is given up for all of them.
            if (was == before.end()) {
                m_easeFrom.clear();
                break;
            }
            // The offset is old minus new: a card that moved from 300 to 100 starts at +200 and is
            // drawn at its old place until the animation reduces it. Cards that did not move get
            // no entry.
            if (was->second != card.rect.left()) m_easeFrom[card.id] = was->second - card.rect.left();
        }
        if (!m_easeFrom.empty()) m_ease.start();
    }
    // The full repaint below will show the present selection, so that becomes the state the next
    // repaintSelection() compares with.
    rememberPaintedState();
    updateScrollRange();
    dropSlotsOutOfView();
    viewport()->update();
    PaintedItems::announceChanged(this);
}

// The range is the part of the content that does not fit, rounded up so its last fraction can be
// reached: content 1200.4 wide in a view of 800 gives 0 to 401. When everything fits, the range is
// 0 to 0.
void TimelineStrip::updateScrollRange() {
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0,
                                    std::max(0, static_cast<int>(std::ceil(m_contentWidth)) - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(24);
    verticalScrollBar()->setRange(0,
                                  std::max(0, static_cast<int>(std::ceil(m_contentHeight)) - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void TimelineStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The layout uses no viewport size, so a resize needs new scroll ranges but no relayout.
    updateScrollRange();
}

// Rounds outwards to whole pixels, so an update of the returned area also covers edges that lie at
// fractions of a pixel.
QRect TimelineStrip::toViewport(const QRectF& content) const {
    return content.translated(-horizontalScrollBar()->value(), -verticalScrollBar()->value()).toAlignedRect();
}

// While a scroll animation runs, this gives the place it is heading for and not the bar's passing
// value.
int TimelineStrip::scrollTarget() const {
    if (m_scroll.state() == QAbstractAnimation::Running) return m_scroll.endValue().toInt();
    return horizontalScrollBar()->value();
}

// Gives the distance a card is still drawn from its resting place. A card that started 200 away
// has 150 left at a progress of 0.25. Cards without an entry, and all cards when the animation is
// not running, get 0.
double TimelineStrip::easeOffset(const Uuid& id) const {
    if (m_easeFrom.empty()) return 0;
    const auto found = m_easeFrom.find(id);
    if (found == m_easeFrom.end()) return 0;
    const double progress =
        m_ease.state() == QAbstractAnimation::Running ? m_ease.currentValue().toDouble() : 1;
    return found->second * (1 - progress);
}

// The left edge in content coordinates, including any easing still under way; an index outside the
// cards gives 0.
double TimelineStrip::drawnLeft(int index) const {
    if (index < 0 || index >= static_cast<int>(m_cards.size())) return 0;
    return m_cards[index].rect.left() + easeOffset(m_cards[index].id);
}

// Gives -1 for a slide no longer in the layout. Callers holding an id from an earlier event must
// test for that before indexing m_cards.
int TimelineStrip::indexOf(const Uuid& id) const {
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (m_cards[i].id == id) return static_cast<int>(i);
    return -1;
}

namespace {
// The inverse of the shift in toViewport(): both scroll values are added to a point in the
// viewport.
QPointF toContent(const QAbstractScrollArea& area, const QPoint& p) {
    return QPointF(p) + QPointF(area.horizontalScrollBar()->value(), area.verticalScrollBar()->value());
}
} // namespace

// Finds the first card that starts beyond the point and steps back one. With cards starting at 10,
// 130 and 250, x = 140 finds the third and steps back to the second. The contains test then
// rejects points in a tile, above or below the row, or past the last card. Resting places are
// used, even while cards are easing.
int TimelineStrip::cardAt(const QPoint& viewportPosition) const {
    const QPointF p = toContent(*this, viewportPosition);
    // Cards are in order along x: a binary search keeps hover cheap with hundreds.
    auto it = std::upper_bound(m_cards.begin(), m_cards.end(), p.x(),
                               [](double x, const Card& card) { return x < card.rect.left(); });
    if (it == m_cards.begin()) return -1;
    --it;
    return it->rect.contains(p) ? static_cast<int>(it - m_cards.begin()) : -1;
}

// A tile lies between its own card and the next one, so the same search by the card's left edge
// leads to its owner. The result is the index of the slide before the transition.
int TimelineStrip::tileAt(const QPoint& viewportPosition) const {
    const QPointF p = toContent(*this, viewportPosition);
    auto it = std::upper_bound(m_cards.begin(), m_cards.end(), p.x(),
                               [](double x, const Card& card) { return x < card.rect.left(); });
    if (it == m_cards.begin()) return -1;
    --it;
    return it->tile && it->tile->contains(p) ? static_cast<int>(it - m_cards.begin()) : -1;
}

bool TimelineStrip::endZoneAt(const QPoint& viewportPosition) const {
    // The gap after the last card belongs to the zone.
    const double gap = m_cards.empty() ? 0 : endGap;
    return m_endZone.adjusted(-gap, 0, 0, 0).contains(toContent(*this, viewportPosition));
}

bool TimelineStrip::soundtrackAt(const QPoint& viewportPosition) const {
    return m_bar.contains(toContent(*this, viewportPosition));
}

double TimelineStrip::barMinWidth() const {
    // The invitation without music is never cut: the bar grows to hold it (10 padding,
    // 16 glyph, 6 gap, the text, 10 padding).
    if (m_model.musicURL()) return minimumBarWidth;
    return std::max(minimumBarWidth, 42.0 + Painting::textWidth(Theme::label(), noMusicHint));
}

QString TimelineStrip::tenths(double value) {
    return QString::number(value, 'f', 1);
}

// Joins the parts that apply: a slide of 3 seconds with overrides and two text layers, not
// playing, reads "3.0 giây, có tuỳ chỉnh riêng, 2 layer chữ".
QString TimelineStrip::cardValue(double duration, bool overrides, int layers, bool current) {
    QStringList parts{tenths(duration) + QStringLiteral(" giây")};
    if (overrides) parts << QStringLiteral("có tuỳ chỉnh riêng");
    if (layers > 0) parts << QString::number(layers) + QStringLiteral(" layer chữ");
    if (current) parts << QStringLiteral("đang phát");
    return parts.join(QStringLiteral(", "));
}

QString TimelineStrip::tileName(const slideengine::TransitionSpec& spec) {
    return QStringLiteral("Chuyển cảnh ") + label(spec.kind) + QStringLiteral(", ") + tenths(spec.duration) +
           QStringLiteral(" giây");
}

QString TimelineStrip::tileTooltip(const slideengine::TransitionSpec& spec) {
    return label(spec.kind) + QStringLiteral(" · ") + tenths(spec.duration) +
           QStringLiteral("s · bấm: xem thử · nhấp đúp: đổi");
}

QString TimelineStrip::pillText() const {
    const auto& url = m_model.musicURL();
    if (!url) return {};
    // The file's name as written, not the escaped last part of its address.
    const auto path = slideengine::localPathFromUrl(*url);
    QStringList parts{QString::fromStdString(path ? path->string() : *url).section(QLatin1Char('/'), -1)};
    const double d = m_model.musicDuration().value_or(0);
    if (d > 0) parts << formatDuration(d);
    // The music counts as repeating only when it falls more than half a second short of the
    // slides. For 60 seconds of slides, 59.4 seconds of music gets the note and 59.6 does not. A
    // length of 0 or an unknown one leaves out both the length and the note.
    if (m_model.musicOptions().loop && d > 0 && d + 0.5 < m_total) parts << QStringLiteral("lặp lại");
    return parts.join(QStringLiteral(" · "));
}

// ---- Painting ----

void TimelineStrip::paintEvent(QPaintEvent* event) {
    const QScopedValueRollback painting(m_painting, true);
    QPainter painter(viewport());
    const QRect area = event->rect();
    painter.fillRect(area, Theme::well);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // From here on the painting code works in content coordinates; exposed is the event's
    // rectangle moved into the same space.
    painter.translate(-offset);
    const QRectF exposed = QRectF(area).translated(offset);
    m_lastPainted = area;
    if (!m_easeFrom.empty()) {
        // Cards easing into place may be drawn anywhere: test each one.
        for (std::size_t i = 0; i < m_cards.size(); ++i) {
            const double dx = easeOffset(m_cards[i].id);
            const int index = static_cast<int>(i);
            if (m_cards[i].rect.translated(dx, 0).intersects(exposed)) paintCard(painter, index);
            if (m_cards[i].tile && m_cards[i].tile->translated(dx, 0).intersects(exposed))
                paintTile(painter, index);
        }
    } else {
        // The search goes by right edges and starts one tile width early, because a card that has
        // left the view may still have its tile showing. A card ending at 100 is still found when
        // the view begins halfway through the tile that follows it.
        auto first = std::upper_bound(m_cards.begin(), m_cards.end(), exposed.left() - tileWidth,
                                      [](double x, const Card& card) { return x < card.rect.right(); });
        for (auto it = first; it != m_cards.end() && it->rect.left() <= exposed.right(); ++it) {
            const int index = static_cast<int>(it - m_cards.begin());
            if (it->rect.intersects(exposed)) paintCard(painter, index);
            if (it->tile && it->tile->intersects(exposed)) paintTile(painter, index);
        }
    }
    if (m_endZone.adjusted(-endGap, 0, 0, 0).intersects(exposed)) paintEndZone(painter);
    if (m_bar.intersects(exposed)) paintSoundtrack(painter, exposed);
}

// Draws one card in two stages: the look is rendered into an image kept per slide, then that image
// is copied to the card's present place. The place is not part of the look, so scrolling and
// easing reuse the image. The slot is asked for its thumbnail first, since its cache key is part
// of the look.
void TimelineStrip::paintCard(QPainter& painter, int index) {
    const Card& card = m_cards[index];
    const double duration = card.duration;
    const auto& items = m_model.items();
    // The cards date from the last relayout while the items are read live, so the index is checked
    // against the present list.
    if (index >= static_cast<int>(items.size())) return;
    const SlideItem& item = items[index];
    const bool primary = m_model.selectedID() == card.id;
    const bool selected = primary || m_model.selectedIDs().contains(card.id);
    const bool current = m_model.currentSlide() == index;
    const bool hover = m_hover == card.id;
    const QRectF box = card.rect.translated(easeOffset(card.id), 0);

    auto& slot = m_slots[card.id];
    if (!slot) {
        // The slot is created the first time its card is painted, so slides that never come near
        // the view ask for no thumbnail.
        slot = std::make_unique<ThumbnailSlot>(m_cache);
        const Uuid id = card.id;
        connect(slot.get(), &ThumbnailSlot::changed, this, [this, id] {
            // A change inside this paint (a cache hit) is drawn right below; asking for
            // another paint would draw every card coming into view twice.
            if (m_painting) return;
            const int i = indexOf(id);
            if (i >= 0) viewport()->update(toViewport(m_cards[i].rect));
        });
    }
    // show() returns at once while the same photo and size are loading or on show, so calling it
    // from each paint does not repeat those requests.
    slot->show(item.info.url, maxPixel(box.width()));
    // A card is drawn once per look and then copied: scrolling and repaints of 500
    // cards would otherwise clip, scale and lay out text for each one every frame.
    const CardLook look{index,
                        card.duration,
                        box.size(),
                        item.info.url,
                        item.duration.has_value(),
                        item.hasOverrides(),
                        !item.texts.empty(),
                        selected,
                        primary,
                        current,
                        hover,
                        slot->image().cacheKey(),
                        viewport()->devicePixelRatioF()};
    auto& drawn = m_cardImages[card.id];
    if (drawn.image.isNull() || !(drawn.look == look)) {
        const double ratio = look.ratio;
        // The image is made in device pixels and then given the ratio, so drawCard() keeps using
        // logical sizes: a card of 120 by 90 at a ratio of 1.5 gets 180 by 135 pixels.
        drawn.image = QImage((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        drawn.image.setDevicePixelRatio(ratio);
        drawn.image.fill(Qt::transparent);
        QPainter card(&drawn.image);
        card.setRenderHint(QPainter::Antialiasing);
        drawCard(card, QRectF(QPointF(0, 0), box.size()), index, item, duration, selected, primary, current,
                 hover, pictureFor(drawn, slot->image(), box.size(), ratio));
        drawn.look = look;
    }
    painter.drawImage(box.topLeft(), drawn.image);
    // The drop marker sits 6 to 3 pixels left of the card, outside the kept image, so it is
    // painted directly. repaintCard() widens its area to the left to cover it.
    if (m_dropTarget == Target::card && m_dropCard == card.id)
        painter.fillRect(QRectF(box.left() - 6, box.top(), 3, box.height()), Theme::selection);
}

// Returns the thumbnail at the size it takes on screen, kept apart from the card's look and
// renewed when the thumbnail or target size changes. A 480 by 320 thumbnail for a target of 240 by
// 180 becomes 270 by 180, covering the target with its own proportions; the card's clip removes
// the rest. A null thumbnail is passed through, and ThumbnailView::paint() then shows the
// placeholder.
const QImage& TimelineStrip::pictureFor(DrawnCard& drawn, const QImage& thumbnail, const QSizeF& cardSize,
                                        double ratio) {
    // Scaled once to the pixels the card shows and drawn unscaled: a smooth scale under
    // the card's rounded clip is most of a card's drawing, and a new selection or hover
    // look would pay it again.
    const QSize target = (QSizeF(cardSize.width(), cardSize.height() - captionHeight) * ratio).toSize();
    if (thumbnail.isNull() || target.isEmpty()) return thumbnail;
    if (drawn.pictureOf != thumbnail.cacheKey() || drawn.pictureTarget != target) {
        const QSize size = thumbnail.size().scaled(target, Qt::KeepAspectRatioByExpanding);
        drawn.picture = thumbnail.size() == size
                            ? thumbnail
                            : thumbnail.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        drawn.pictureOf = thumbnail.cacheKey();
        drawn.pictureTarget = target;
    }
    return drawn.picture;
}

// Paints a card into box without reading hover, selection or playback from the strip; they come in
// as arguments that are also part of the card's look. The caption is filled from both ends: the
// number from the left, then the duration, dot and badge from the right, and the name gets what
// remains.
void TimelineStrip::drawCard(QPainter& painter, const QRectF& box, int index, const SlideItem& item,
                             double duration, bool selected, bool primary, bool current, bool hover,
                             const QImage& thumbnail) {
    const QRectF caption(box.left(), box.top(), box.width(), captionHeight);
    const QRectF picture(box.left(), caption.bottom(), box.width(), box.height() - captionHeight);
    painter.save();
    painter.setClipPath(Painting::rounded(box, 12));
    painter.fillRect(caption, current || selected ? Theme::accentContainer : Theme::control);
    ThumbnailView::paint(painter, picture, thumbnail, 0, ThumbnailView::Mode::fill);
    if (current) painter.fillRect(QRectF(box.left(), box.bottom() - 3, box.width(), 3), Theme::accent);

    // Caption: number, name, badges, duration.
    painter.setFont(Theme::small());
    const QRectF line = caption.adjusted(8, 0, -8, 0);
    const QString number = QString::number(index + 1);
    const QString seconds = tenths(duration) + QLatin1Char('s');
    QFont durationFont = Theme::small();
    // A duration set on the slide itself is bold and in the marker colour. The width is measured
    // with this same font, or a bold text could be cut.
    durationFont.setBold(item.duration.has_value());
    const double durationWidth = Painting::textWidth(durationFont, seconds);
    double right = line.right() - durationWidth;
    painter.setFont(durationFont);
    painter.setPen(item.duration ? Theme::marker : Theme::secondary);
    painter.drawText(QRectF(right, line.top(), durationWidth, line.height()),
                     Qt::AlignVCenter | Qt::AlignRight, seconds);
    // From here right is the limit for the next item to the left. On a card 120 wide with a
    // duration 24 wide, it goes from 88 to 84, the dot takes 79 to 84, the badge 59 to 75, and the
    // name has to end by 53.
    right -= 4;
    if (item.hasOverrides()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::marker);
        painter.drawEllipse(QRectF(right - 5, line.center().y() - 2.5, 5, 5));
        right -= 9;
    }
    if (!item.texts.empty()) {
        const QRectF badge(right - 16, line.center().y() - 6, 16, 12);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::accent);
        painter.drawPath(Painting::capsule(badge));
        Symbols::draw(painter, badge, "textformat", 8, Theme::onAccent);
        right = badge.left() - 4;
    }
    painter.setFont(Theme::small());
    painter.setPen(Theme::text);
    const double numberWidth = Painting::textWidth(Theme::small(), number);
    painter.drawText(QRectF(line.left(), line.top(), numberWidth, line.height()), Qt::AlignVCenter, number);
    const double nameLeft = line.left() + numberWidth + 4;
    // A narrow card can leave no space at all; the width is then 0 and not negative.
    const double nameWidth = std::max(0.0, right - 2 - nameLeft);
    const QString name = painter.fontMetrics().elidedText(fileStem(item.info.url), Qt::ElideRight,
                                                          static_cast<int>(nameWidth));
    painter.drawText(QRectF(nameLeft, line.top(), nameWidth, line.height()), Qt::AlignVCenter, name);
    // The rounded clip ends here, before the border, which would otherwise lose part of its line
    // along the edge.
    painter.restore();

    // Border.
    QColor stroke = hover ? Theme::outline : Theme::divider;
    double strokeWidth = 1;
    // Selection wins over hover, and the primary slide has a stronger and wider line than the
    // others selected with it.
    if (selected) {
        stroke = primary ? Theme::selection : Painting::withOpacity(Theme::selection, 0.65);
        strokeWidth = primary ? 2 : 1.5;
    }
    painter.setPen(QPen(stroke, strokeWidth));
    painter.setBrush(Qt::NoBrush);
    // Half the line's width inwards keeps the whole line inside the box, which is also the edge of
    // the kept image.
    const double inset = strokeWidth / 2;
    painter.drawPath(Painting::rounded(box.adjusted(inset, inset, -inset, -inset), 12));
}

void TimelineStrip::paintTile(QPainter& painter, int index) {
    const Card& card = m_cards[index];
    const auto& items = m_model.items();
    if (!card.spec || index >= static_cast<int>(items.size())) return;
    const SlideItem& item = items[index];
    const bool selected = m_model.selectedID() == card.id;
    const bool hover = m_hoverTile == card.id;
    // Either setting alone makes the transition the slide's own, the same test that enables the
    // reset entry in the context menu.
    const bool own = item.transition.has_value() || item.transitionDuration.has_value();
    // The caption's height is taken off the top, so the disc is centred on the pictures and not on
    // the whole card.
    const QRectF area = card.tile->translated(easeOffset(card.id), 0).adjusted(0, captionHeight, 0, 0);
    // The disc, gap and text are 24 + 4 + 14 = 42 high together, so the disc starts 21 above the
    // centre.
    const double contentHeight = 24 + 4 + 14;
    const QRectF disc(area.center().x() - 12, area.center().y() - contentHeight / 2, 24, 24);
    painter.setPen(QPen(selected ? Theme::accent : Theme::divider, 1));
    painter.setBrush(hover ? Theme::controlHover : Theme::control);
    painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
    const QColor symbolColour = own || selected ? Theme::accent : hover ? Theme::text : Theme::secondary;
    Symbols::draw(painter, disc, symbol(card.spec->kind), 11, symbolColour);
    painter.setFont(Theme::value());
    painter.setPen(Theme::secondary);
    painter.drawText(QRectF(area.left(), disc.bottom() + 4, area.width(), 14), Qt::AlignCenter,
                     tenths(card.spec->duration));
}

void TimelineStrip::paintEndZone(QPainter& painter) {
    const bool targeted = m_dropTarget == Target::endZone;
    // The zone is passed as its own exposed area, which makes dashedBox() draw the full outline;
    // at 260 wide or less, that costs little.
    dashedBox(painter, m_endZone, targeted ? Theme::selection : Painting::withOpacity(Theme::tertiary, 0.6),
              m_endZone);
    const bool empty = m_cards.empty();
    const QRectF inner = m_endZone.adjusted(6, 6, -6, -6);
    const double textHeight = empty ? 18 : 0;
    // In an empty timeline the plus and its text form a block of 16 + 4 + 18 = 38, so the plus
    // starts 19 above the centre. Without the text it starts 8 above.
    const QRectF plus(inner.center().x() - 8, inner.center().y() - (16 + (empty ? 4 + textHeight : 0)) / 2,
                      16, 16);
    Symbols::draw(painter, plus, "plus", 12, Theme::secondary);
    if (empty) {
        painter.setFont(Theme::label());
        painter.setPen(Theme::secondary);
        painter.drawText(QRectF(inner.left(), plus.bottom() + 4, inner.width(), textHeight), Qt::AlignCenter,
                         QStringLiteral("Kéo ảnh vào đây"));
    }
}

// Returns the envelope's points for one scale, built at the origin so that they hold wherever the
// lane lies. Scrolling therefore rebuilds nothing, while a new size, duration or loop setting
// does. Each scale has its own entry, so the two drawn in one paint do not replace each other.
const std::vector<QPointF>& TimelineStrip::waveTops(const QRectF& rect, double scale) {
    const WaveKey key{rect.size(),
                      m_total,
                      m_model.musicDuration().value_or(0),
                      scale,
                      m_model.musicOptions().loop,
                      m_model.waveform().size()};
    auto& [cachedKey, tops] = m_waves[scale];
    // New peaks clear the cache (waveformChanged); the key holds the rest.
    if (!(cachedKey == key) || tops.empty()) {
        WaveformShape shape{m_model.waveform(), key.total, key.music, key.loop, scale};
        tops = WaveformShape::tops(shape.path(QRectF(QPointF(0, 0), rect.size())));
        cachedKey = key;
    }
    return tops;
}

// Paints the invitation when there is no music, otherwise the bar, the pill with the file's name,
// and the waveform in the space after the pill. Work is limited to the exposed stretch throughout,
// because the bar is as wide as the whole row of slides.
void TimelineStrip::paintSoundtrack(QPainter& painter, const QRectF& exposed) {
    const QRectF box = m_bar;
    if (!m_model.musicURL()) {
        const bool targeted = m_dropTarget == Target::soundtrack;
        dashedBox(painter, box, targeted ? Theme::selection : Painting::withOpacity(Theme::tertiary, 0.6),
                  exposed);
        const QRectF icon(box.left() + 10, box.center().y() - 8, 16, 16);
        Symbols::draw(painter, icon, "music.note", 12, Theme::secondary);
        painter.setFont(Theme::label());
        painter.setPen(Theme::secondary);
        painter.drawText(QRectF(icon.right() + 6, box.top(), box.right() - icon.right() - 6, box.height()),
                         Qt::AlignVCenter, noMusicHint);
        return;
    }
    // A bar 500 slides wide is filled only a little beyond the view; its rounded ends
    // fall outside the paint and are clipped away.
    const QRectF shown(std::max(box.left(), exposed.left() - 20), box.top(),
                       std::min(box.right(), exposed.right() + 20) -
                           std::max(box.left(), exposed.left() - 20),
                       box.height());
    constexpr double radius = 12;
    if (box.left() + radius < exposed.left() && exposed.right() < box.right() - radius) {
        // Between its rounded ends the bar is a band with a line along each edge: the
        // same pixels as its outline, without rasterising a path every frame.
        const QRectF band(exposed.left(), box.top(), exposed.width(), box.height());
        painter.fillRect(band, Theme::card);
        painter.fillRect(QRectF(band.left(), box.top(), band.width(), 1), Theme::divider);
        painter.fillRect(QRectF(band.left(), box.bottom() - 1, band.width(), 1), Theme::divider);
    } else {
        Painting::fillAndStroke(painter, shown, radius, Theme::card, Theme::divider);
    }
    const QString text = pillText();
    // Measuring text is repeated only when the text changes. The negative width marks a text not
    // yet measured, which an empty m_pillText could not tell apart from an empty name.
    if (text != m_pillText || m_pillWidth < 0) {
        m_pillText = text;
        m_pillWidth = Painting::textWidth(Theme::small(), text);
    }
    const double textW = m_pillWidth;
    // The text begins 27 into the pill: 8 padding, a 14 glyph and a 5 gap. Another 8 follows the
    // text.
    const QRectF pill(box.left() + 8, box.center().y() - 11, 8 + 14 + 5 + textW + 8, 22);
    if (pill.intersects(exposed)) {
        Painting::fillAndStroke(painter, pill, 6, Theme::control, Theme::divider);
        Symbols::draw(painter, QRectF(pill.left() + 8, pill.top() + 4, 14, 14), "music.note", 11,
                      Theme::accent);
        painter.setFont(Theme::small());
        painter.setPen(Theme::text);
        painter.drawText(QRectF(pill.left() + 27, pill.top(), textW, 22), Qt::AlignVCenter, text);
    }

    // For a bar from 16 to 1016 and a text 100 wide, the pill runs from 24 to 159 and the lane
    // from 167 to 1008. A long name can use up the bar; the width is then 0 and no waveform is
    // drawn.
    const QRectF lane(pill.right() + 8, box.top() + 4, std::max(0.0, box.right() - 8 - pill.right() - 8),
                      box.height() - 8);
    if (lane.width() <= 0) return;
    painter.fillRect(QRectF(lane.left(), lane.center().y() - 0.5, lane.width(), 1), Theme::divider);
    const double music = m_model.musicDuration().value_or(0);
    const bool loop = m_model.musicOptions().loop;
    const double f = WaveformShape::share(m_total, music);
    painter.save();
    painter.translate(lane.topLeft());
    // The envelope in view, one column beyond each side (a lane 90,000 pixels wide
    // costs what the view shows): both heights, then the part the music plays once.
    const double from = std::max(0.0, std::floor(exposed.left() - lane.left()) - 1);
    const double to = std::min(lane.width(), std::ceil(exposed.right() - lane.left()) + 1);
    const double midY = lane.height() / 2;
    if (from < to) {
        // On the device's pixel grid; the world transform is the viewport's, without
        // where the viewport sits in the window (whole pixels).
        const QTransform world = painter.worldTransform();
        const double ratio = painter.device()->devicePixelRatioF();
        const QPointF corner = world.map(QPointF(from, 0)) * ratio;
        // Rounding down to a whole device pixel can uncover a strip at the far side, so the image
        // below gets one extra pixel in each direction.
        const double x0 = std::floor(corner.x()), y0 = std::floor(corner.y());
        const QSize size(static_cast<int>(std::ceil((to - from) * ratio)) + 1,
                         static_cast<int>(std::ceil(lane.height() * ratio)) + 1);
        if (m_lane.size() != size) m_lane = QImage(size, QImage::Format_ARGB32_Premultiplied);
        // The image is reused between paints and still has the ratio set at the end of the last
        // one. The columns are filled in plain device pixels, with the ratio passed separately.
        m_lane.setDevicePixelRatio(1);
        m_lane.fill(Qt::transparent);
        // The image's corner is turned back from device pixels into lane coordinates, so the
        // columns match the points from waveTops(), wherever the row is scrolled.
        const double left = x0 / ratio - world.dx(), top = y0 / ratio - world.dy();
        // Three layers are laid over each other: the full envelope faintly, a lower one at 0.55 of
        // its height, and the same lower one again more strongly as far as the fraction f of the
        // lane.
        WaveformShape::fillColumns(m_lane, left, top, ratio, waveTops(lane, 1), midY,
                                   Painting::withOpacity(Theme::accent, 0.28), lane.width());
        WaveformShape::fillColumns(m_lane, left, top, ratio, waveTops(lane, 0.55), midY,
                                   Painting::withOpacity(Theme::accent, 0.45), lane.width());
        WaveformShape::fillColumns(m_lane, left, top, ratio, waveTops(lane, 0.55), midY,
                                   Painting::withOpacity(Theme::accent, 0.8), lane.width() * f);
        m_lane.setDevicePixelRatio(ratio);
        painter.save();
        // x0 and y0 already include the scroll and lane offsets, so the transform must be removed
        // or they would be applied twice.
        painter.resetTransform();
        painter.drawImage(QPointF(x0 / ratio, y0 / ratio), m_lane);
        painter.restore();
    }
    QPen dash(Theme::outline, 1);
    dash.setDashPattern({2, 3});
    painter.setPen(dash);
    for (double x : WaveformShape::loopMarks(lane.width(), m_total, music, loop))
        if (x >= from - 1 && x <= to + 1) painter.drawLine(QPointF(x, 0), QPointF(x, lane.height()));
    painter.restore();
}

// Asks for a repaint of a card with its tile, where they are drawn at the moment. The extra 7 on
// the left takes in the drop marker, which starts 6 before the card. No id, or an id no longer in
// the layout, does nothing.
void TimelineStrip::repaintCard(const std::optional<Uuid>& id) {
    if (!id) return;
    const int i = indexOf(*id);
    if (i < 0) return;
    QRectF area = m_cards[i].rect;
    if (m_cards[i].tile) area = area.united(*m_cards[i].tile);
    viewport()->update(toViewport(area.translated(easeOffset(*id), 0).adjusted(-7, 0, 1, 0)));
}

void TimelineStrip::rememberPaintedState() {
    m_paintedSelected = m_model.selectedIDs();
    m_paintedPrimary = m_model.selectedID();
    // The primary slide is added in case the selection set lacks it, since paintCard() draws it as
    // selected either way.
    if (m_paintedPrimary) m_paintedSelected.insert(*m_paintedPrimary);
    const auto current = m_model.currentSlide();
    m_paintedCurrent = std::nullopt;
    if (current && *current >= 0 && *current < static_cast<int>(m_cards.size()))
        m_paintedCurrent = m_cards[*current].id;
}

void TimelineStrip::repaintSelection() {
    // Only the cards whose look changed are repainted: a click among 500 slides touches two.
    const std::set<Uuid> oldSelected = std::move(m_paintedSelected);
    const auto oldPrimary = m_paintedPrimary, oldCurrent = m_paintedCurrent;
    rememberPaintedState();
    std::set<Uuid> changed;
    std::set_symmetric_difference(oldSelected.begin(), oldSelected.end(), m_paintedSelected.begin(),
                                  m_paintedSelected.end(), std::inserter(changed, changed.end()));
    // The set difference misses a primary mark that moves within a selection. With A and B both
    // selected and the mark going from A to B, the sets are equal, yet both borders change.
    if (oldPrimary != m_paintedPrimary) {
        if (oldPrimary) changed.insert(*oldPrimary);
        if (m_paintedPrimary) changed.insert(*m_paintedPrimary);
    }
    if (oldCurrent != m_paintedCurrent) {
        if (oldCurrent) changed.insert(*oldCurrent);
        if (m_paintedCurrent) changed.insert(*m_paintedCurrent);
    }
    if (changed.empty()) return;
    if (changed.size() > 64) {
        viewport()->update();
    } else {
        for (const Uuid& id : changed)
            repaintCard(id);
    }
    PaintedItems::announceChanged(this);
}

// Releases the slots and card images of slides more than a card's width outside the view, and of
// slides no longer in the layout. A slot destroyed here withdraws its waiting decode, so a fast
// scroll does not leave a queue of thumbnails behind. The margin of one card on each side keeps
// neighbours ready for a small scroll back.
void TimelineStrip::dropSlotsOutOfView() {
    const QRectF visible = QRectF(viewport()->rect()).translated(horizontalScrollBar()->value(), 0);
    std::set<Uuid> wanted;
    for (const Card& card : m_cards)
        if (card.rect.intersects(visible.adjusted(-card.rect.width(), 0, card.rect.width(), 0)))
            wanted.insert(card.id);
    for (auto it = m_slots.begin(); it != m_slots.end();)
        it = wanted.contains(it->first) ? std::next(it) : m_slots.erase(it);
    for (auto it = m_cardImages.begin(); it != m_cardImages.end();)
        it = wanted.contains(it->first) ? std::next(it) : m_cardImages.erase(it);
}

// ---- Input ----

void TimelineStrip::clickCard(int index, Qt::KeyboardModifiers modifiers) {
    m_model.select(m_cards[index].id, true, modifiers.testFlag(Qt::ControlModifier),
                   modifiers.testFlag(Qt::ShiftModifier));
}

// A tile of a selected slide leaves the selection as it is, so a group stays selected; otherwise
// its slide is selected first. The preview then starts for the transition after that slide.
void TimelineStrip::tileAction(int index) {
    const Uuid id = m_cards[index].id;
    if (!m_model.selectedIDs().contains(id)) m_model.select(id, false, false, false);
    m_model.previewTransition(index);
}

// A card waits for the release, while tiles, the end zone and the empty bar act on the press. With
// music set, a single press on the bar does nothing; its details open on a double click. Clearing
// m_pressed first forgets a press whose release never came.
void TimelineStrip::mousePressEvent(QMouseEvent* event) {
    m_pressed = std::nullopt;
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (const int card = cardAt(at); card >= 0) {
        // The click acts on release, so pressing a card of a selection and dragging
        // moves the whole selection.
        m_pressed = m_cards[card].id;
        m_pressAt = at;
        m_pressModifiers = event->modifiers();
    } else if (const int tile = tileAt(at); tile >= 0) {
        tileAction(tile);
    } else if (endZoneAt(at)) {
        m_model.chooseBrowserFolder();
    } else if (soundtrackAt(at) && !m_model.musicURL()) {
        m_model.chooseMusic();
    }
}

void TimelineStrip::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    if (cardAt(at) >= 0) {
        // No double-click on a card: the second click is a click.
        mousePressEvent(event);
    } else if (const int tile = tileAt(at); tile >= 0) {
        // The first click already previewed; only open the picker.
        emit pickerRequested(m_cards[tile].id, toViewport(*m_cards[tile].tile));
    } else if (soundtrackAt(at) && m_model.musicURL()) {
        if (m_model.workspace() != Workspace::audio) m_model.setWorkspace(Workspace::audio);
    } else {
        mousePressEvent(event);
    }
}

void TimelineStrip::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const int card = cardAt(at);
    const std::optional<Uuid> hover = card >= 0 ? std::optional(m_cards[card].id) : std::nullopt;
    if (hover != m_hover) {
        // Both the old and new cards need a repaint, so repaintCard() runs on each side of the
        // change.
        repaintCard(m_hover);
        m_hover = hover;
        repaintCard(m_hover);
    }
    const int tile = tileAt(at);
    const std::optional<Uuid> hoverTile = tile >= 0 ? std::optional(m_cards[tile].id) : std::nullopt;
    if (hoverTile != m_hoverTile) {
        repaintCard(m_hoverTile);
        m_hoverTile = hoverTile;
        repaintCard(m_hoverTile);
    }
    if ((event->buttons() & Qt::LeftButton) && m_pressed &&
        (at - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        const int index = indexOf(*m_pressed);
        // The press is cleared before the drag starts, so a release arriving afterwards is not
        // taken for a click. With a drag distance of 10, a move of 6 across and 5 down adds up to
        // 11 and starts the drag.
        m_pressed = std::nullopt;
        if (index >= 0) startDrag(index);
    }
}

void TimelineStrip::mouseReleaseEvent(QMouseEvent* event) {
    const auto pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() != Qt::LeftButton || !pressed) return;
    const int card = cardAt(event->position().toPoint());
    // A click needs press and release on the same slide, compared by id because a relayout in
    // between can change the index. The modifiers are those held at the press.
    if (card >= 0 && m_cards[card].id == *pressed) clickCard(card, m_pressModifiers);
}

void TimelineStrip::leaveEvent(QEvent*) {
    // The repaints are requested while the ids are still known; the painting itself happens later
    // and finds the hover gone.
    repaintCard(m_hover);
    repaintCard(m_hoverTile);
    m_hover = std::nullopt;
    m_hoverTile = std::nullopt;
}

// Removes the slide's own kind and duration together, since either one left behind would still
// mark the transition as its own.
void TimelineStrip::followPreset(AppModel& model, const Uuid& id) {
    model.update(id, [](SlideItem& item) {
        item.transition.reset();
        item.transitionDuration.reset();
    });
}

void TimelineStrip::contextMenuEvent(QContextMenuEvent* event) {
    const QPoint at = event->pos();
    // Only ids cross the menu's own event loop; the layout may be redone meanwhile.
    if (const int card = cardAt(at); card >= 0) {
        SlideMenu menu(m_model, m_cards[card].id, this);
        menu.popupAndRun(event->globalPos());
    } else if (const int tile = tileAt(at); tile >= 0) {
        const Uuid id = m_cards[tile].id;
        const SlideItem& item = m_model.items()[tile];
        QMenu menu(this);
        QAction* change = menu.addAction(QStringLiteral("Đổi chuyển cảnh…"));
        QAction* preset = menu.addAction(QStringLiteral("Theo preset"));
        preset->setEnabled(item.transition.has_value() || item.transitionDuration.has_value());
        QPointer<TimelineStrip> alive(this);
        const QAction* chosen = menu.exec(event->globalPos());
        if (!alive) return;
        if (chosen == preset)
            followPreset(m_model, id);
        else if (chosen == change) {
            // The slide may have moved, gone or become the last one while the menu was open, so
            // its tile is looked up again by id.
            const int now = indexOf(id);
            if (now >= 0 && m_cards[now].tile) emit pickerRequested(id, toViewport(*m_cards[now].tile));
        }
    } else if (soundtrackAt(at) && m_model.musicURL()) {
        QMenu menu(this);
        QAction* change = menu.addAction(QStringLiteral("Đổi nhạc…"));
        QAction* remove = menu.addAction(QStringLiteral("Bỏ nhạc"));
        QPointer<TimelineStrip> alive(this);
        const QAction* chosen = menu.exec(event->globalPos());
        if (!alive) return;
        if (chosen == change)
            m_model.chooseMusic();
        else if (chosen == remove)
            m_model.setMusic(std::nullopt);
    }
}

void TimelineStrip::wheelEvent(QWheelEvent* event) {
    // The row runs sideways: a vertical wheel scrolls it along.
    const QPoint delta = event->angleDelta();
    // A sideways movement is preferred if there is one. A wheel turned down by one notch gives
    // -120, which moves the row 120 to the right.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    // A running scroll animation would overwrite the new position with its next value.
    m_scroll.stop();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step);
    dropSlotsOutOfView();
    event->accept();
}

bool TimelineStrip::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QPoint at = help->pos();
        QString text;
        // Tiles are asked before the bar and cards, and a card without text layers or overrides
        // leaves the text empty. An empty text hides a tooltip still open from another item.
        if (const int tile = tileAt(at); tile >= 0)
            text = tileTooltip(*m_cards[tile].spec);
        else if (endZoneAt(at))
            text = QStringLiteral("Thêm ảnh vào cuối");
        else if (soundtrackAt(at) && m_model.musicURL())
            text = QStringLiteral("Nhấp đúp: chi tiết âm thanh");
        else if (const int card = cardAt(at); card >= 0 && card < static_cast<int>(m_model.items().size())) {
            const SlideItem& item = m_model.items()[card];
            if (!item.texts.empty())
                text = QString::number(item.texts.size()) + QStringLiteral(" layer chữ");
            else if (item.hasOverrides())
                text = QStringLiteral("Slide có tuỳ chỉnh riêng");
        }
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

// Runs for each change of a scroll bar, including animated ones. The row is repainted instead of
// being shifted, which is affordable because cards are copied from their kept images.
void TimelineStrip::scrollContentsBy(int dx, int dy) {
    Q_UNUSED(dx);
    Q_UNUSED(dy);
    dropSlotsOutOfView();
    viewport()->update();
}

// With centre, the card's middle goes to the middle of the view: a centre at 1000 in a view of 800
// scrolls to 600. Without it, the row moves just far enough to show the card: at position 100, a
// card ending at 950.2 gives 951 - 800 = 151. A card already in full view leaves the position
// unchanged.
void TimelineStrip::scrollToCard(int index, bool centre) {
    if (index < 0 || index >= static_cast<int>(m_cards.size())) return;
    QScrollBar* bar = horizontalScrollBar();
    const QRectF box = m_cards[index].rect;
    const int view = viewport()->width();
    int target = bar->value();
    if (centre)
        target = static_cast<int>(std::lround(box.center().x() - view / 2.0));
    else if (box.left() < bar->value())
        target = static_cast<int>(std::floor(box.left()));
    else if (box.right() > bar->value() + view)
        target = static_cast<int>(std::ceil(box.right())) - view;
    // The first and last cards cannot be centred, so the target is held within the range.
    // Otherwise the animation would run on towards a place the bar never reaches.
    target = std::clamp(target, bar->minimum(), bar->maximum());
    m_scroll.stop();
    if (target == bar->value()) return;
    m_scroll.setDuration(centre ? playheadScrollMs : selectionScrollMs);
    m_scroll.setStartValue(bar->value());
    m_scroll.setEndValue(target);
    m_scroll.start();
}

void TimelineStrip::startDrag(int index) {
    const Uuid id = m_cards[index].id;
    // Dragging a card from outside the selection selects it first; a card inside leaves the group
    // as it is.
    if (!m_model.selectedIDs().contains(id)) m_model.select(id, false, false, false);
    auto* data = new QMimeData;
    data->setText(slideDragText(id));
    QPointer<TimelineStrip> alive(this);
    QDrag drag(this);
    // The drag object takes ownership of the data, so it is not deleted here.
    drag.setMimeData(data);
    drag.exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // Nested event loop: the layout may be gone; nothing kept from before is used.
    Q_UNUSED(alive);
}

// Moves the drop marker, repainting where it was and where it goes. Moves within one target return
// early, so a drag resting on a card causes no repaints.
void TimelineStrip::setDropTarget(Target target, std::optional<Uuid> id) {
    if (target == m_dropTarget && id == m_dropCard) return;
    repaintCard(m_dropCard);
    if (m_dropTarget == Target::endZone || target == Target::endZone)
        viewport()->update(toViewport(m_endZone));
    if (m_dropTarget == Target::soundtrack || target == Target::soundtrack)
        viewport()->update(toViewport(m_bar));
    m_dropTarget = target;
    m_dropCard = id;
    repaintCard(m_dropCard);
}

std::pair<TimelineStrip::Target, std::optional<Uuid>> TimelineStrip::placeAt(const QPoint& at,
                                                                             bool files) const {
    // Cards take files and slides before them, the end zone both at the end, the bar
    // only files; tiles take nothing.
    if (const int card = cardAt(at); card >= 0) return {Target::card, m_cards[card].id};
    if (endZoneAt(at)) return {Target::endZone, std::nullopt};
    if (files && soundtrackAt(at)) return {Target::soundtrack, std::nullopt};
    return {Target::none, std::nullopt};
}

void TimelineStrip::dragEnterEvent(QDragEnterEvent* event) {
    dragMoveEvent(event);
    // A usable drag entering between targets is still taken, or Qt would send no
    // moves (and no leave) for it at all; the moves then say where it may land.
    if (!event->isAccepted() && event->mimeData() &&
        dropVerdict(*event->mimeData()).kind != DropVerdict::Kind::refused)
        acceptDrag(*event);
}

void TimelineStrip::dragMoveEvent(QDragMoveEvent* event) {
    const QPoint at = event->position().toPoint();
    const DropVerdict verdict = event->mimeData() ? dropVerdict(*event->mimeData()) : DropVerdict{};
    // The position and kind are kept for edgeScrollStep(), which runs from a timer and has no
    // event to read them from.
    m_dragAt = at;
    m_dragFiles = verdict.kind == DropVerdict::Kind::files;
    const auto [target, id] = placeAt(at, m_dragFiles);
    // Near either end the row scrolls on by itself, also while the pointer rests.
    const bool nearEdge = at.x() < edgeZone || at.x() > viewport()->width() - edgeZone;
    if (nearEdge && verdict.kind != DropVerdict::Kind::refused) {
        if (!m_edgeScroll.isActive()) m_edgeScroll.start();
    } else {
        m_edgeScroll.stop();
    }
    // The target is tested first, so acceptDrag() is not called where nothing can be dropped.
    if (target == Target::none || !acceptDrag(*event)) {
        event->ignore();
        setDropTarget(Target::none, std::nullopt);
        return;
    }
    setDropTarget(target, id);
}

// Runs on each tick while a drag stays near an end. An unchanged value means the row has reached
// its limit, and the timer stops; the next move near an edge starts it again.
void TimelineStrip::edgeScrollStep() {
    QScrollBar* bar = horizontalScrollBar();
    const int before = bar->value();
    // A selection or playback scroll still running would work against these steps.
    m_scroll.stop();
    bar->setValue(before + (m_dragAt.x() < edgeZone ? -edgeStep : edgeStep));
    if (bar->value() == before) {
        m_edgeScroll.stop();
        return;
    }
    // The row moved under a resting pointer: the marker follows what is now there.
    if (m_dropTarget != Target::none) {
        const auto [target, id] = placeAt(m_dragAt, m_dragFiles);
        setDropTarget(target, id);
    }
}

void TimelineStrip::dragLeaveEvent(QDragLeaveEvent*) {
    m_edgeScroll.stop();
    setDropTarget(Target::none, std::nullopt);
}

void TimelineStrip::dropEvent(QDropEvent* event) {
    m_edgeScroll.stop();
    // The marker's place is copied first, because the next call clears it from the screen and from
    // the members.
    const Target shown = m_dropTarget;
    const std::optional<Uuid> before = m_dropCard;
    setDropTarget(Target::none, std::nullopt);
    // The drop lands where the marker showed; no marker, no drop.
    if (shown == Target::none || !event->mimeData() || !acceptDrag(*event)) {
        event->ignore();
        return;
    }
    const DropVerdict verdict = dropVerdict(*event->mimeData());
    if (shown == Target::soundtrack && verdict.kind != DropVerdict::Kind::files) {
        event->ignore();
        return;
    }
    if (!handleDrop(*event->mimeData(), m_model, shown == Target::card ? before : std::nullopt)) {
        event->ignore();
        return;
    }
    if (verdict.kind == DropVerdict::Kind::slide) {
        // The move is posted; its relayout eases the cards. A move that changed nothing
        // leaves no easing behind for a later relayout.
        m_easeAfterDrop = verdict.slide;
        QTimer::singleShot(0, this, [this] { m_easeAfterDrop = std::nullopt; });
    }
}

// ---- Screen readers ----

int TimelineStrip::accessibleItemCount() const {
    // The 2 stands for the end zone and the bar, which are there even without slides. Three slides
    // with two tiles give 7 items: card, tile, card, tile, card, end zone, bar.
    int count = static_cast<int>(m_cards.size()) + 2;
    for (const Card& card : m_cards)
        count += card.tile ? 1 : 0;
    return count;
}

// Numbers the items from left to right, each tile directly after its card, then the end zone and
// the bar. at counts the items passed so far until it reaches index. accessibleItemCount() and
// doAccessibleItemAction() rely on the same order, so all three must change together. An index
// outside the range gives an unnamed button without actions.
PaintedItem TimelineStrip::accessibleItem(int index) const {
    PaintedItem out;
    out.role = QAccessible::Button;
    out.selectable = false;
    const auto& items = m_model.items();
    int at = 0;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const Card& card = m_cards[i];
        if (at++ == index) {
            if (i >= items.size()) return out;
            const SlideItem& item = items[i];
            out.name = QStringLiteral("Slide ") + QString::number(i + 1) + QStringLiteral(", ") +
                       fileStem(item.info.url);
            out.value = cardValue(card.duration, item.hasOverrides(), static_cast<int>(item.texts.size()),
                                  m_model.currentSlide() == static_cast<int>(i));
            out.rect = toViewport(card.rect);
            out.selectable = true;
            out.selected = m_model.selectedID() == card.id || m_model.selectedIDs().contains(card.id);
            out.actions = {QAccessibleActionInterface::pressAction()};
            return out;
        }
        // The short circuit matters: at advances here only for cards that have a tile, so a
        // missing tile takes no number.
        if (card.tile && at++ == index) {
            out.name = tileName(*card.spec);
            out.rect = toViewport(*card.tile);
            out.actions = {QAccessibleActionInterface::pressAction(), changeTransition};
            return out;
        }
    }
    if (at++ == index) {
        out.name = QStringLiteral("Thêm ảnh vào cuối timeline");
        out.rect = toViewport(m_endZone);
        out.actions = {QAccessibleActionInterface::pressAction()};
        return out;
    }
    if (at == index) {
        out.rect = toViewport(m_bar);
        // The bar changes its role with the music: with a file it offers the audio details under
        // the pill's text, without one it offers choosing music.
        if (m_model.musicURL()) {
            out.name = pillText();
            out.actions = {audioDetails};
        } else {
            out.name = QStringLiteral("Chọn nhạc nền");
            out.actions = {QAccessibleActionInterface::pressAction()};
        }
    }
    return out;
}

// Repeats the walk of accessibleItem() to find what index stands for, then does what a mouse would
// do there. An action the item does not offer is ignored.
void TimelineStrip::doAccessibleItemAction(int index, const QString& action) {
    int at = 0;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        if (at++ == index) {
            if (action == QAccessibleActionInterface::pressAction())
                m_model.select(m_cards[i].id, true, false, false);
            return;
        }
        if (m_cards[i].tile && at++ == index) {
            if (action == QAccessibleActionInterface::pressAction())
                tileAction(static_cast<int>(i));
            else if (action == changeTransition)
                emit pickerRequested(m_cards[i].id, toViewport(*m_cards[i].tile));
            return;
        }
    }
    if (at++ == index) {
        if (action == QAccessibleActionInterface::pressAction()) m_model.chooseBrowserFolder();
        return;
    }
    if (at == index) {
        // The music is checked again here, because it may have been set or removed since the
        // actions were read out.
        if (m_model.musicURL() && action == audioDetails) {
            if (m_model.workspace() != Workspace::audio) m_model.setWorkspace(Workspace::audio);
        } else if (!m_model.musicURL() && action == QAccessibleActionInterface::pressAction()) {
            m_model.chooseMusic();
        }
    }
}

} // namespace velmora
