// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/TimelinePanel.h"

#include <QMenu>
#include <QVBoxLayout>

#include "app/kit/ElidedLabel.h"
#include "app/kit/IconButton.h"
#include "app/kit/PanelHeader.h"
#include "app/model/AppModel.h"
#include "app/model/TimeFormat.h"
#include "app/ui/ThumbSizeSlider.h"
#include "app/ui/TimelineStrip.h"
#include "app/ui/TransitionPicker.h"

namespace velmora {

// Wires the header's buttons and slider to the model, and the strip below them to the transition
// picker. The controls write to the model, and the model's signals bring the changes back to the
// slider and the header. The subtitle takes its duration from the strip, so the strip has to be
// laid out before the header is refreshed.
TimelinePanel::TimelinePanel(AppModel& model, ThumbnailCache& cache, QWidget* parent)
    : QWidget(parent), m_model(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = new PanelHeader(QStringLiteral("Timeline"), {}, this);
    m_sort = new IconButton("arrow.up.arrow.down", QStringLiteral("Sắp xếp"), m_header);
    m_sort->setAccessibleName(QStringLiteral("Sắp xếp và xoá"));
    m_delete = new IconButton("trash", QStringLiteral("Xoá slide đang chọn (Delete)"), m_header);
    m_size = new ThumbSizeSlider(96, 240, QStringLiteral("Kích thước slide"), 96, m_header);
    m_header->trailing()->addWidget(m_sort);
    m_header->trailing()->addWidget(m_delete);
    m_header->trailing()->addWidget(m_size);
    column->addWidget(m_header);
    m_strip = new TimelineStrip(model, cache, this);
    column->addWidget(m_strip, 1);

    connect(m_sort, &IconButton::clicked, this, &TimelinePanel::openSortMenu);
    connect(m_delete, &IconButton::clicked, this, [this] { m_model.removeSelected(); });
    connect(m_size, &ThumbSizeSlider::valueEdited, this,
            [this](double value) { m_model.setTimelineCardWidth(value); });
    connect(&model, &AppModel::timelineCardWidthChanged, this,
            [this] { m_size->setValue(m_model.timelineCardWidth()); });
    // The strip connected its relayout to this signal in its own constructor, and slots run in the
    // order they were connected. Creating the strip first therefore means the subtitle reads the
    // new total duration, not the previous one.
    connect(&model, &AppModel::previewKeyModified, this, &TimelinePanel::refreshHeader);
    connect(&model, &AppModel::projectURLChanged, this, &TimelinePanel::refreshHeader);
    connect(&model, &AppModel::selectedIDChanged, this, &TimelinePanel::refreshHeader);
    connect(m_strip, &TimelineStrip::pickerRequested, this, [this](slideengine::Uuid id, QRect rect) {
        if (m_picker) m_picker->close();
        m_picker = new TransitionPicker(m_model, id, this);
        // The strip sends the rectangle in viewport coordinates, so it is mapped to the screen
        // through the viewport and not through this panel.
        m_picker->showNear(QRect(m_strip->viewport()->mapToGlobal(rect.topLeft()), rect.size()));
    });
    // The connections report later changes alone; the starting values are set by hand here.
    m_size->setValue(model.timelineCardWidth());
    refreshHeader();
}

TransitionPicker* TimelinePanel::picker() const {
    return m_picker;
}

QString TimelinePanel::title() const {
    return QStringLiteral("Timeline");
}

QString TimelinePanel::subtitle() const {
    if (m_model.items().empty()) return {};
    return m_model.projectName() + QStringLiteral(" · ") + timecode(m_strip->totalDuration(), 30) +
           QStringLiteral(" · ") + QString::number(m_model.items().size()) + QStringLiteral(" ảnh");
}

void TimelinePanel::refreshHeader() {
    m_header->setSubtitle(subtitle());
    m_sort->setEnabled(!m_model.items().empty());
    m_delete->setEnabled(m_model.selectedID().has_value());
}

void TimelinePanel::openSortMenu() {
    QMenu menu(this);
    QAction* byName = menu.addAction(QStringLiteral("Sắp theo tên file"));
    QAction* byDate = menu.addAction(QStringLiteral("Sắp theo ngày chụp"));
    menu.addSeparator();
    QAction* clear = menu.addAction(QStringLiteral("Xoá tất cả slide"));
    // Dismissing the menu returns null, which matches none of the actions, so nothing happens.
    const QAction* chosen = menu.exec(m_sort->mapToGlobal(QPoint(0, m_sort->height())));
    if (chosen == byName)
        m_model.sort(slideengine::ImageOrder::name);
    else if (chosen == byDate)
        m_model.sort(slideengine::ImageOrder::date);
    else if (chosen == clear)
        m_model.removeAll();
}

} // namespace velmora
