// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/BrowserGrid.h"

#include <cmath>
#include <set>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include "app/kit/Theme.h"
#include "app/ui/BrowserCell.h"
#include "app/ui/ThumbnailSlot.h"
#include "app/ui/ThumbnailView.h"
#include "engine/util/FileUrl.h"

namespace velmora {

// Paints all photos in one widget instead of giving each a child widget. The layout follows from
// the width and m_thumbSize, and painting, hit tests and accessibility all take their rectangles
// from cellRect(). Painting creates a ThumbnailSlot for a url when its cell first needs one, the
// slot's changed signal repaints the cells with that url, and dropSlotsOutOfView() discards slots
// whose cells have left the view. Mouse and menu events become signals that carry an index into
// m_photos, so an index holds only until the next setPhotos().
BrowserGrid::BrowserGrid(ThumbnailCache& cache, QWidget* parent) : QWidget(parent), m_cache(cache) {
    PaintedItems::installFactory();
    // Without tracking, Qt sends move events only while a button is down, and the hover ring would
    // not follow the pointer.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent() must fill the exposed area before
    // anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

BrowserGrid::~BrowserGrid() = default;

void BrowserGrid::setPhotos(std::vector<slideengine::ImageInfo> photos, std::vector<int> uses) {
    m_photos = std::move(photos);
    m_uses = std::move(uses);
    // Pads missing counts with 0 and cuts surplus ones, so m_uses can be read at every index of
    // m_photos.
    m_uses.resize(m_photos.size(), 0);
    // Both are indices into the old list and could now point at another photo or past the end.
    m_hover = -1;
    m_pressed = -1;
    updateGeometry();
    // Must follow the new list. Slots are keyed by url, so a photo that is still in view keeps its
    // slot even at another index.
    dropSlotsOutOfView();
    update();
    PaintedItems::announceChanged(this);
}

void BrowserGrid::setSelected(std::optional<std::string> url) {
    if (url == m_selected) return;
    m_selected = std::move(url);
    update();
}

int BrowserGrid::shownCount() const {
    int shown = 0;
    // Counts urls rather than cells: photos with the same url share a slot and count once.
    for (const auto& [url, slot] : m_slots)
        shown += slot->image().isNull() ? 0 : 1;
    return shown;
}

void BrowserGrid::setThumbSize(double size) {
    // A NaN or infinite size would spread into every cell rectangle.
    if (!std::isfinite(size) || size == m_thumbSize) return;
    m_thumbSize = size;
    updateGeometry();
    update();
}

void BrowserGrid::setViewport(const QRect& visible) {
    m_visible = visible;
    dropSlotsOutOfView();
    update();
}

AdaptiveColumns BrowserGrid::columns() const {
    return AdaptiveColumns::fit(width() - 2 * paddingX, m_thumbSize, 2 * m_thumbSize, spacing);
}

double BrowserGrid::rowHeight(const AdaptiveColumns& columns) const {
    return BrowserCell::height(columns.width);
}

QRectF BrowserGrid::cellRect(int index) const {
    const AdaptiveColumns layout = columns();
    // With 3 columns, index 7 lands in row 2, column 1.
    const int row = index / layout.count, column = index % layout.count;
    // Cells are centred when the columns do not fill the width.
    const double used = layout.count * layout.width + (layout.count - 1) * spacing;
    const double left = paddingX + std::max(0.0, (width() - 2 * paddingX - used) / 2);
    return {left + column * (layout.width + spacing), paddingY + row * (rowHeight(layout) + spacing),
            layout.width, rowHeight(layout)};
}

int BrowserGrid::indexAt(const QPoint& position) const {
    if (m_photos.empty()) return -1;
    const AdaptiveColumns layout = columns();
    // Kept as a double for the sign test: a cast to int cuts -0.4 to 0 and would take the top
    // padding for the first row.
    const double row = (position.y() - paddingY) / (rowHeight(layout) + spacing);
    if (row < 0) return -1;
    const int first = static_cast<int>(row) * layout.count;
    // Only the cells of that row are tested. A point in a gap matches none, and a row past the end
    // leaves the loop empty.
    for (int i = first; i < std::min<int>(first + layout.count, static_cast<int>(m_photos.size())); ++i)
        if (cellRect(i).contains(position)) return i;
    return -1;
}

int BrowserGrid::heightForWidth(int width) const {
    // The same fit as columns(), but for the width the layout proposes, which may differ from the
    // current width().
    const AdaptiveColumns layout =
        AdaptiveColumns::fit(width - 2 * paddingX, m_thumbSize, 2 * m_thumbSize, spacing);
    // Division rounded up: 10 photos in 4 columns give 13 / 4 = 3 rows with 2 gaps, and no photos
    // give 0 rows, leaving just the padding.
    const int rows = (static_cast<int>(m_photos.size()) + layout.count - 1) / layout.count;
    const double height =
        2 * paddingY + rows * BrowserCell::height(layout.width) + std::max(0, rows - 1) * spacing;
    return static_cast<int>(std::ceil(height));
}

QSize BrowserGrid::sizeHint() const {
    return {300, heightForWidth(300)};
}

void BrowserGrid::resizeEvent(QResizeEvent*) {
    dropSlotsOutOfView();
}

void BrowserGrid::dropSlotsOutOfView() {
    // Until a valid viewport is set, the whole widget counts as visible.
    const QRect visible = m_visible.isValid() ? m_visible : rect();
    std::set<std::string> wanted;
    for (int i = 0; i < static_cast<int>(m_photos.size()); ++i)
        if (cellRect(i).intersects(visible)) wanted.insert(m_photos[i].url);
    // erase() returns the next iterator, as the erased one may not be advanced.
    for (auto it = m_slots.begin(); it != m_slots.end();)
        it = wanted.count(it->first) ? std::next(it) : m_slots.erase(it);
}

void BrowserGrid::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Theme::panel);
    if (m_photos.empty()) return;
    const AdaptiveColumns layout = columns();
    const double pitch = rowHeight(layout) + spacing;
    const QRect area = event->rect();
    // Only rows that touch the exposed area are visited: with a pitch of 100, an area from 250 to
    // 480 below the padding covers rows 2 to 4. An area that starts in the padding is held at row
    // 0.
    const int firstRow = std::max(0, static_cast<int>((area.top() - paddingY) / pitch));
    const int lastRow = static_cast<int>((area.bottom() - paddingY) / pitch);
    const int count = static_cast<int>(m_photos.size());
    for (int i = firstRow * layout.count; i < std::min(count, (lastRow + 1) * layout.count); ++i) {
        const QRectF box = cellRect(i);
        if (!box.intersects(area)) continue;
        const auto& photo = m_photos[i];
        // The lookup inserts an empty pointer for a new url, which the next lines fill.
        auto& slot = m_slots[photo.url];
        if (!slot) {
            slot = std::make_unique<ThumbnailSlot>(m_cache);
            const QRect repaint = box.toAlignedRect();
            const std::string url = photo.url;
            // The url is captured by value and its cells are looked up when the signal arrives,
            // because the list or the layout may have changed by then. The loop does not stop at
            // the first match, as a url can occur more than once.
            connect(slot.get(), &ThumbnailSlot::changed, this, [this, url] {
                for (int j = 0; j < static_cast<int>(m_photos.size()); ++j)
                    if (m_photos[j].url == url) update(cellRect(j).toAlignedRect());
            });
            Q_UNUSED(repaint);
        }
        slot->show(photo.url, maxPixel());
        BrowserCell::paint(painter, box, BrowserCell::name(photo.url), slot->image(), m_selected == photo.url,
                           m_uses[i], i == m_hover);
    }
}

void BrowserGrid::mousePressEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    // A press of another button clears the index, so only a left press on a cell can grow into a
    // drag.
    m_pressed = event->button() == Qt::LeftButton ? index : -1;
    m_pressAt = event->position().toPoint();
    if (index >= 0 && event->button() == Qt::LeftButton) emit clicked(index);
}

void BrowserGrid::mouseMoveEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (index != m_hover) {
        // Repaints the cell that loses the ring, then the one that gains it, and leaves the rest
        // alone.
        if (m_hover >= 0 && m_hover < static_cast<int>(m_photos.size()))
            update(cellRect(m_hover).toAlignedRect());
        m_hover = index;
        if (index >= 0) update(cellRect(index).toAlignedRect());
    }
    if ((event->buttons() & Qt::LeftButton) && m_pressed >= 0 &&
        (event->position().toPoint() - m_pressAt).manhattanLength() >= QApplication::startDragDistance()) {
        const int dragged = m_pressed;
        // Cleared first, because the drag runs its own event loop and later moves must not start a
        // second drag from the same press.
        m_pressed = -1;
        startDrag(dragged);
    }
}

// Qt delivers the first press of a double click as an ordinary press, so clicked() has already
// been emitted for it.
void BrowserGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const int index = indexAt(event->position().toPoint());
    if (index >= 0 && event->button() == Qt::LeftButton) emit activated(index);
}

void BrowserGrid::leaveEvent(QEvent*) {
    if (m_hover >= 0 && m_hover < static_cast<int>(m_photos.size()))
        update(cellRect(m_hover).toAlignedRect());
    m_hover = -1;
}

void BrowserGrid::contextMenuEvent(QContextMenuEvent* event) {
    const int index = indexAt(event->pos());
    if (index < 0) return;
    QMenu menu(this);
    QAction* add = menu.addAction(addAction);
    QAction* reveal = menu.addAction(QStringLiteral("Hiện trong thư mục"));
    const QAction* chosen = menu.exec(event->globalPos());
    // The photos may have changed while the menu was up.
    if (index >= static_cast<int>(m_photos.size())) return;
    // A menu closed without a choice returns null, which matches neither action.
    if (chosen == add)
        emit appendRequested(index);
    else if (chosen == reveal)
        emit revealRequested(index);
}

void BrowserGrid::startDrag(int index) {
    const auto path = slideengine::localPathFromUrl(m_photos[index].url);
    // A photo whose url has no local path cannot be dragged, and nothing happens.
    if (!path) return;
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(QString::fromStdString(path->string()))});
    QDrag drag(this);
    drag.setMimeData(data);
    QPixmap preview(96, 54);
    preview.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the drag.
        QPainter painter(&preview);
        QImage image = m_cache.lookup(m_photos[index].url, 240);
        ThumbnailView::paint(painter, QRectF(0, 0, 96, 54), image, 4, ThumbnailView::Mode::fill);
    }
    drag.setPixmap(preview);
    // The centre of the 96 by 54 preview, so it hangs evenly around the pointer.
    drag.setHotSpot(QPoint(48, 27));
    // Copy only: a file manager that is told "moved" takes the photo out of its folder.
    drag.exec(Qt::CopyAction, Qt::CopyAction);
}

PaintedItem BrowserGrid::accessibleItem(int index) const {
    PaintedItem item;
    // An index out of range gives a default item rather than an error.
    if (index < 0 || index >= static_cast<int>(m_photos.size())) return item;
    item.name = BrowserCell::name(m_photos[index].url);
    item.value = BrowserCell::usesText(m_uses[index]);
    item.role = QAccessible::Graphic;
    item.rect = cellRect(index).toAlignedRect();
    item.selected = m_selected == m_photos[index].url;
    // The actions offered here are the ones doAccessibleItemAction() compares against, so both
    // places must change together.
    item.actions = {QAccessibleActionInterface::pressAction(), addAction};
    return item;
}

// Press acts like a left click and the add action like a double click. The index is checked again
// because the caller may hold one from an earlier list.
void BrowserGrid::doAccessibleItemAction(int index, const QString& action) {
    if (index < 0 || index >= static_cast<int>(m_photos.size())) return;
    if (action == QAccessibleActionInterface::pressAction())
        emit clicked(index);
    else if (action == addAction)
        emit activated(index);
}

} // namespace velmora
