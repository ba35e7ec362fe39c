// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/GridArea.h"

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
#include <QToolTip>
#include <QUrl>

#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/DropHandling.h"
#include "app/ui/SlideMenu.h"
#include "app/ui/ThumbnailSlot.h"
#include "app/ui/ThumbnailView.h"
#include "engine/util/FileUrl.h"

namespace velmora {

using slideengine::Uuid;

// Lays out the slide cards followed by the unused photo cards, paints those that touch the dirty
// area, and turns mouse, menu, drag and accessibility input into calls on the model. Painting, hit
// testing and the reported height all take their geometry from layoutFor(), so they agree for a
// given width. Painting creates the thumbnail slot of each photo it meets, and a slot's change
// signal repaints the cards with that photo. New cards, a new thumbnail size, a new viewport or a
// resize discard the slots that are no longer needed. Clicks and drags find a card index first,
// then act by slide id or photo info.
GridArea::GridArea(AppModel& model, ThumbnailCache& cache, QWidget* parent)
    : QWidget(parent), m_model(model), m_cache(cache) {
    PaintedItems::installFactory();
    // Without tracking, move events arrive only while a button is held, and hovering would not be
    // noticed.
    setMouseTracking(true);
    setAcceptDrops(true);
    // Qt no longer erases the background, so paintEvent() must cover the whole area it is given;
    // that is why it fills first, even with no cards.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

GridArea::~GridArea() = default;

void GridArea::setCards(std::vector<GridSlide> slides, std::vector<GridUnused> unused) {
    m_slides = std::move(slides);
    m_unused = std::move(unused);
    // A press that began on the old cards is forgotten, so moving on with the button still down
    // cannot start a drag from the new ones.
    m_pressed.clear();
    // The height for a width depends on the number of cards, so the parent has to ask for it
    // again.
    updateGeometry();
    dropSlotsOutOfView();
    update();
    PaintedItems::announceChanged(this);
}

void GridArea::setThumbSize(double size) {
    // A NaN or infinite size would spread through every column and row computation; an unchanged
    // size needs no new layout.
    if (!std::isfinite(size) || size == m_thumbSize) return;
    m_thumbSize = size;
    updateGeometry();
    dropSlotsOutOfView();
    update();
}

void GridArea::setViewport(const QRect& visible) {
    m_visible = visible;
    dropSlotsOutOfView();
    update();
}

// Works from its arguments alone, so heightForWidth() can try a width the widget does not have
// yet. Example: at width 2000 the grid is limited to 1600 and inner is 1552. If fit() gives 5
// columns of 297.6, they become 297, used is 5 * 297 + 4 * 16 = 1549, and left is round(200 + 24 +
// 1.5) = 226.
GridArea::Layout GridArea::layoutFor(double width, double thumbSize) {
    const double inner = std::min(width, maxWidth) - 2 * padding;
    Layout result;
    result.columns = AdaptiveColumns::fit(inner, thumbSize, 1.5 * thumbSize, columnSpacing);
    // Cards on whole pixels, so their pictures are drawn as plain copies.
    result.columns.width = std::floor(result.columns.width);
    const double used =
        result.columns.count * result.columns.width + (result.columns.count - 1) * columnSpacing;
    // The grid sits in the middle of a wide window, its columns in the middle of the grid.
    result.left = std::round(std::max(0.0, (width - std::min(width, maxWidth)) / 2) + padding +
                             std::max(0.0, (inner - used) / 2));
    // The distance from one row's top to the next. A card 297 wide is 193 high, so the pitch is
    // 217.
    result.pitch = GridCard::height(result.columns.width) + rowSpacing;
    return result;
}

GridArea::Layout GridArea::layout() const {
    return layoutFor(width(), m_thumbSize);
}

AdaptiveColumns GridArea::columns() const {
    return layout().columns;
}

// Cards run left to right, then down: with 5 columns, card 7 is in row 1, column 2. The index is
// not checked against cardCount().
QRectF GridArea::cardRect(int card) const {
    const Layout grid = layout();
    const int row = card / grid.columns.count, column = card % grid.columns.count;
    return {grid.left + column * (grid.columns.width + columnSpacing), padding + row * grid.pitch,
            grid.columns.width, GridCard::height(grid.columns.width)};
}

// Computes the row from the pitch, so at most one row of cards is tested. A point in a gap or a
// margin, or beyond the last card, gives -1.
int GridArea::cardAt(const QPoint& position) const {
    const int count = cardCount();
    if (count == 0) return -1;
    const Layout grid = layout();
    const double row = (position.y() - padding) / grid.pitch;
    if (row < 0) return -1;
    const int first = static_cast<int>(row) * grid.columns.count;
    for (int i = first; i < std::min(first + grid.columns.count, count); ++i)
        if (cardRect(i).contains(position)) return i;
    return -1;
}

int GridArea::cardOf(const Uuid& id) const {
    for (int i = 0; i < static_cast<int>(m_slides.size()); ++i)
        if (m_slides[i].id == id) return i;
    return -1;
}

// The key is the slide's id or the unused photo's URL. It outlives a reorder, which an index does
// not. An index out of range, such as the -1 of cardAt(), gives the empty key, which the hover and
// press code treat as no card.
std::string GridArea::keyOf(int card) const {
    const int slides = static_cast<int>(m_slides.size());
    if (card < 0 || card >= cardCount()) return {};
    return card < slides ? m_slides[card].id.string() : m_unused[card - slides].info.url;
}

int GridArea::heightForWidth(int width) const {
    const Layout grid = layoutFor(width, m_thumbSize);
    // Rounds up to whole rows: 11 cards in 5 columns make (11 + 4) / 5 = 3 rows. With cards 193
    // high the result is 48 + 3 * 193 + 2 * 24 = 675. With no cards there are 0 rows and only the
    // padding is left.
    const int rows = (cardCount() + grid.columns.count - 1) / grid.columns.count;
    const double height =
        2 * padding + rows * GridCard::height(grid.columns.width) + std::max(0, rows - 1) * rowSpacing;
    return static_cast<int>(std::ceil(height));
}

QSize GridArea::sizeHint() const {
    return {600, heightForWidth(600)};
}

// A slot whose image is still null is alive but shows no photo, so it is not counted.
int GridArea::shownCount() const {
    int shown = 0;
    for (const auto& [url, slot] : m_slots)
        shown += slot->image().isNull() ? 0 : 1;
    return shown;
}

void GridArea::resizeEvent(QResizeEvent*) {
    dropSlotsOutOfView();
}

// Collects the URLs of the cards in view, then erases every slot and picture under another URL. A
// photo shown by several cards keeps its slot as long as one of them is in view. Callers must
// store the new cards, size or viewport first, because the layout is read here. Nothing is created
// here; paintEvent() does that.
void GridArea::dropSlotsOutOfView() {
    // Until a valid viewport has been set, the whole widget counts as in view.
    const QRect visible = m_visible.isValid() ? m_visible : rect();
    std::set<std::string> wanted;
    const Layout grid = layout();
    const int count = cardCount();
    const int firstRow = std::max(0, static_cast<int>((visible.top() - padding) / grid.pitch));
    const int lastRow = static_cast<int>((visible.bottom() - padding) / grid.pitch);
    for (int i = firstRow * grid.columns.count; i < std::min(count, (lastRow + 1) * grid.columns.count); ++i)
        if (cardRect(i).intersects(visible))
            wanted.insert(i < static_cast<int>(m_slides.size()) ? m_slides[i].url
                                                                : m_unused[i - m_slides.size()].info.url);
    // erase() returns the following entry, so the loop goes on with a valid iterator.
    for (auto it = m_slots.begin(); it != m_slots.end();)
        it = wanted.count(it->first) ? std::next(it) : m_slots.erase(it);
    for (auto it = m_pictures.begin(); it != m_pictures.end();)
        it = wanted.count(it->first) ? std::next(it) : m_pictures.erase(it);
}

// Cards with the same URL share one picture. The image's cache key tells when a slot has got a
// different image, such as the photo replacing a null one. The returned reference points into
// m_pictures and lasts until dropSlotsOutOfView() erases the entry.
const QPixmap& GridArea::pictureFor(const std::string& url, const QImage& image, QSize size) {
    Picture& picture = m_pictures[url];
    if (picture.pixmap.isNull() || picture.imageKey != image.cacheKey() || picture.size != size) {
        picture.imageKey = image.cacheKey();
        picture.size = size;
        picture.pixmap = GridThumb::render(image, size, devicePixelRatioF());
    }
    return picture.pixmap;
}

// Goes through all cards instead of stopping at the first match, so cards that share a key are all
// repainted. A key that no longer belongs to a card does nothing.
void GridArea::updateCard(const std::string& key) {
    if (key.empty()) return;
    for (int i = 0; i < cardCount(); ++i)
        if (keyOf(i) == key)
            update(cardRect(i).adjusted(-GridSlide::dropBarOffset - 1, -2, 2, 2).toAlignedRect());
}

void GridArea::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Theme::well);
    const int count = cardCount();
    if (count == 0) return;
    const Layout grid = layout();
    const int firstRow = std::max(0, static_cast<int>((area.top() - padding) / grid.pitch));
    const int lastRow = static_cast<int>((area.bottom() - padding) / grid.pitch);
    const auto& selectedID = m_model.selectedID();
    const auto& selectedIDs = m_model.selectedIDs();
    const auto& current = m_model.currentSlide();
    const int slides = static_cast<int>(m_slides.size());
    for (int i = firstRow * grid.columns.count; i < std::min(count, (lastRow + 1) * grid.columns.count);
         ++i) {
        const QRectF box = cardRect(i);
        // The drop bar stands left of the card.
        if (!box.adjusted(-GridSlide::dropBarOffset, 0, 0, 0).intersects(area)) continue;
        const std::string& url = i < slides ? m_slides[i].url : m_unused[i - slides].info.url;
        // Looking up the URL inserts an empty entry when there is none, which is then filled
        // below. Only cards that are really painted get this far.
        auto& slot = m_slots[url];
        if (!slot) {
            slot = std::make_unique<ThumbnailSlot>(m_cache);
            // The lambda keeps the URL, not the index, and searches the cards as they are when the
            // signal comes, since setCards() may have replaced them. The connection is made before
            // show(), so a change signalled during that call is not missed.
            connect(slot.get(), &ThumbnailSlot::changed, this, [this, url] {
                for (int j = 0; j < cardCount(); ++j) {
                    const int s = static_cast<int>(m_slides.size());
                    if ((j < s ? m_slides[j].url : m_unused[j - s].info.url) == url)
                        update(cardRect(j).toAlignedRect());
                }
            });
        }
        slot->show(url, GridThumb::maxPixel);
        const QPixmap& picture = pictureFor(url, slot->image(), GridThumb::pictureRect(box).size().toSize());
        if (i < slides) {
            const GridSlide& card = m_slides[i];
            GridSlide::State state;
            state.selected = selectedID == card.id || selectedIDs.contains(card.id);
            // Compared with the slide's place in the whole timeline, not with i, which differs
            // from it while the grid is filtered.
            state.current = current && *current == card.index;
            state.hover = m_hover == card.id.string();
            state.targeted = m_target == card.id;
            card.paint(painter, box, picture, state);
        } else {
            const GridUnused& card = m_unused[i - slides];
            card.paint(painter, box, picture, m_hover == card.info.url);
        }
    }
}

// Repaints both the card that loses the hover and the one that gains it. The early return keeps
// mouse moves within one card from repainting it each time.
void GridArea::setHover(const std::string& key) {
    if (key == m_hover) return;
    const std::string old = m_hover;
    m_hover = key;
    updateCard(old);
    updateCard(key);
}

// Called for every drag move, so it repaints only when the target changes, and then both the old
// and the new card.
void GridArea::setTarget(std::optional<Uuid> target) {
    if (target == m_target) return;
    const auto old = m_target;
    m_target = target;
    if (old) updateCard(old->string());
    if (target) updateCard(target->string());
}

bool GridArea::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int card = cardAt(help->pos());
        if (card < 0) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const bool slide = card < static_cast<int>(m_slides.size());
        // Passing the card's rectangle makes Qt hide the tip once the pointer leaves that card.
        QToolTip::showText(help->globalPos(), slide ? GridSlide::tooltip : GridUnused::tooltip, this,
                           cardRect(card).toAlignedRect());
        return true;
    }
    return QWidget::event(event);
}

void GridArea::mousePressEvent(QMouseEvent* event) {
    const int card = cardAt(event->position().toPoint());
    // Kept for both kinds of card, since both can be dragged. Any other button, or a press beside
    // the cards, leaves it empty and so prevents a drag.
    m_pressed = event->button() == Qt::LeftButton ? keyOf(card) : std::string();
    m_pressAt = event->position().toPoint();
    if (event->button() != Qt::LeftButton || card < 0 || card >= static_cast<int>(m_slides.size())) return;
    // The modifiers of this click, not the ones held when the event is handled.
    const Qt::KeyboardModifiers keys = event->modifiers();
    m_model.select(m_slides[card].id, true, keys.testFlag(Qt::ControlModifier),
                   keys.testFlag(Qt::ShiftModifier));
}

void GridArea::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    setHover(keyOf(cardAt(at)));
    if (!(event->buttons() & Qt::LeftButton) || m_pressed.empty() ||
        (at - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Taking the key out of the member lets one press start at most one drag. The explicit clear
    // is needed because a moved-from string has no defined content.
    const std::string pressed = std::move(m_pressed);
    m_pressed.clear();
    // The key is turned back into an index only now, as the cards may have changed places since
    // the press.
    for (int i = 0; i < cardCount(); ++i)
        if (keyOf(i) == pressed) return startDrag(i);
}

void GridArea::mouseReleaseEvent(QMouseEvent*) {
    m_pressed.clear();
}

void GridArea::mouseDoubleClickEvent(QMouseEvent* event) {
    const int card = cardAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || card < 0) return;
    const int slides = static_cast<int>(m_slides.size());
    if (card < slides)
        open(m_slides[card].id);
    else
        m_model.insert(std::vector{m_unused[card - slides].info});
}

// The slide is selected before the switch, so the edit workspace opens with the selection already
// in place.
void GridArea::open(const Uuid& id) {
    m_model.select(id, true, false, false);
    m_model.setWorkspace(Workspace::edit);
}

void GridArea::leaveEvent(QEvent*) {
    setHover({});
}

void GridArea::contextMenuEvent(QContextMenuEvent* event) {
    const int card = cardAt(event->pos());
    if (card < 0) return;
    const int slides = static_cast<int>(m_slides.size());
    if (card < slides) {
        // The menu runs its own event loop, in which this widget and its child menu may be
        // destroyed. The QPointer becomes null in that case, and no member is touched afterwards.
        QPointer<SlideMenu> menu = new SlideMenu(m_model, m_slides[card].id, this);
        menu->popupAndRun(event->globalPos());
        if (menu) menu->deleteLater();
        return;
    }
    // Copied before the menu opens, because m_unused may hold other photos by the time it closes.
    const slideengine::ImageInfo info = m_unused[card - slides].info;
    QPointer<QMenu> menu = new QMenu(this);
    const QAction* add = menu->addAction(GridUnused::addAction);
    const QAction* chosen = menu->exec(event->globalPos());
    // A menu that is gone may have gone with its parent, so this returns before m_model is used.
    // When the menu is merely dismissed, chosen is null and matches no action.
    if (!menu) return;
    menu->deleteLater();
    if (chosen == add) m_model.insert(std::vector{info});
}

// Sets action only when it returns data. It returns null for an index out of range and for a photo
// whose URL gives no local path.
std::unique_ptr<QMimeData> GridArea::prepareDrag(int card, Qt::DropAction& action) {
    const int slides = static_cast<int>(m_slides.size());
    if (card < 0 || card >= cardCount()) return nullptr;
    auto data = std::make_unique<QMimeData>();
    if (card < slides) {
        // A copy, since select() may lead to new cards before the id is written into the drag's
        // text.
        const Uuid id = m_slides[card].id;
        // Dragging an unselected slide makes it the only selected one; the playhead stays.
        if (!m_model.selectedIDs().contains(id)) m_model.select(id, false, false, false);
        data->setText(slideDragText(id));
        action = Qt::MoveAction;
        return data;
    }
    const auto path = slideengine::localPathFromUrl(m_unused[card - slides].info.url);
    if (!path) return nullptr;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path->string()))});
    // Copy only: a file manager told "moved" would take the photo out of its folder.
    action = Qt::CopyAction;
    return data;
}

void GridArea::startDrag(int card) {
    if (card < 0 || card >= cardCount()) return;
    const int slides = static_cast<int>(m_slides.size());
    // Copied before prepareDrag(), which may change the selection, so the preview does not depend
    // on the index still meaning the same card.
    const std::string url = card < slides ? m_slides[card].url : m_unused[card - slides].info.url;
    Qt::DropAction action = Qt::IgnoreAction;
    auto data = prepareDrag(card, action);
    if (!data) return;
    QPixmap preview(96, 54);
    preview.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&preview);
        ThumbnailView::paint(painter, QRectF(0, 0, 96, 54), m_cache.lookup(url, GridThumb::maxPixel), 6,
                             ThumbnailView::Mode::fill);
    }
    // exec() runs an event loop in which this widget may be deleted; the pointer tells whether the
    // target can still be cleared.
    QPointer<GridArea> alive(this);
    {
        QDrag drag(this);
        // QDrag takes ownership of the data, hence the release().
        drag.setMimeData(data.release());
        drag.setPixmap(preview);
        drag.setHotSpot(QPoint(48, 27));
        // Only one action is offered, so the receiver cannot turn a photo's copy into a move.
        drag.exec(action, action);
    }
    // The cards may all have changed while the drag ran: nothing from before is used.
    if (alive) setTarget(std::nullopt);
}

// Shared by enter, move and drop, so all three judge a position alike. It settles the event and
// the drop bar together: the target is set only when the drag is accepted over a slide card.
bool GridArea::takeDrag(QDropEvent& event) {
    const int card = cardAt(event.position().toPoint());
    const bool onSlide = card >= 0 && card < static_cast<int>(m_slides.size());
    if (!onSlide && dropVerdict(*event.mimeData()).kind != DropVerdict::Kind::files) {
        // A slide dragged to the free area has nowhere to go.
        setTarget(std::nullopt);
        event.ignore();
        return false;
    }
    const bool accepted = acceptDrag(event);
    setTarget(accepted && onSlide ? std::optional(m_slides[card].id) : std::nullopt);
    return accepted;
}

void GridArea::dragEnterEvent(QDragEnterEvent* event) {
    // Accepted over the whole area, so moves keep coming; each move decides for its spot.
    if (dropVerdict(*event->mimeData()).kind == DropVerdict::Kind::refused) {
        event->ignore();
        return;
    }
    if (!takeDrag(*event)) {
        // Over the free area a slide is refused here but may still reach a card.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
    }
}

void GridArea::dragMoveEvent(QDragMoveEvent* event) {
    takeDrag(*event);
}

void GridArea::dragLeaveEvent(QDragLeaveEvent*) {
    setTarget(std::nullopt);
}

void GridArea::dropEvent(QDropEvent* event) {
    const int card = cardAt(event->position().toPoint());
    const bool onSlide = card >= 0 && card < static_cast<int>(m_slides.size());
    // The position is judged once more for the drop itself, and the bar is removed whether or not
    // the drop is accepted.
    const bool accepted = takeDrag(*event);
    setTarget(std::nullopt);
    if (!accepted) return;
    // Holds a copy of the id, so it stays valid while handleDrop() changes the model. With no
    // slide under the pointer it is empty.
    const std::optional<Uuid> before = onSlide ? std::optional(m_slides[card].id) : std::nullopt;
    if (!handleDrop(*event->mimeData(), m_model, before)) event->ignore();
}

// Uses the same indices as cardRect(), slides first. An index out of range gives a default item.
PaintedItem GridArea::accessibleItem(int index) const {
    PaintedItem item;
    if (index < 0 || index >= cardCount()) return item;
    item.rect = cardRect(index).toAlignedRect();
    const int slides = static_cast<int>(m_slides.size());
    if (index < slides) {
        const GridSlide& card = m_slides[index];
        item.name = card.accessibleName();
        item.value = card.accessibleValue();
        item.role = QAccessible::Button;
        // The same test as in paintEvent(), so the reported selection matches the drawn one.
        item.selected = m_model.selectedID() == card.id || m_model.selectedIDs().contains(card.id);
        item.actions = {QAccessibleActionInterface::pressAction(), GridSlide::openAction};
    } else {
        const GridUnused& card = m_unused[index - slides];
        item.name = card.name();
        item.value = GridUnused::accessibleValue;
        item.role = QAccessible::Graphic;
        item.selectable = false;
        item.actions = {GridUnused::addAction};
    }
    return item;
}

// The index is checked again because the cards may have changed since the item was read. Actions
// that do not fit the kind of card are ignored.
void GridArea::doAccessibleItemAction(int index, const QString& action) {
    if (index < 0 || index >= cardCount()) return;
    const int slides = static_cast<int>(m_slides.size());
    if (index < slides) {
        const Uuid id = m_slides[index].id;
        if (action == QAccessibleActionInterface::pressAction())
            m_model.select(id, true, false, false); // stays in the grid
        else if (action == GridSlide::openAction)
            open(id);
    } else if (action == GridUnused::addAction) {
        m_model.insert(std::vector{m_unused[index - slides].info});
    }
}

} // namespace velmora
