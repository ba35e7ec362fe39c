// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/TransitionPicker.h"

#include <algorithm>

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "app/kit/InspectorButton.h"
#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/TransitionLabels.h"
#include "engine/model/Timeline.h"

namespace velmora {

using slideengine::TransitionKind;
using slideengine::Uuid;

// Builds the popup that edits one slide's transition, and the cells it picks from. The popup keeps
// the slide's id and looks the slide up in the model on each use, since positions can change while
// it is open. Clicks and slider edits write to the model and do not touch the widgets; the model's
// change signals then run refresh, which redraws cells, header, slider and group button from the
// model. The constructor must fill the cell list preset first, as refresh matches cells to kinds
// by position.
TransitionCell::TransitionCell(std::string symbol, const QString& label, QWidget* parent)
    : QAbstractButton(parent), m_symbol(std::move(symbol)) {
    setText(label);
    setAccessibleName(label);
    setCheckable(false);
    setFixedSize(sizeHint());
}

void TransitionCell::setActive(bool active) {
    // refresh calls this for each cell on each model change, so an unchanged cell skips its
    // repaint.
    if (active == m_active) return;
    m_active = active;
    update();
}

void TransitionCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The disc takes x 4 to 74 of the 78 wide cell, and the label sits below it from y 42 to 60 of
    // 62.
    const QRectF disc(4, 0, 70, 38);
    Painting::fillAndStroke(painter, disc, 8, m_active ? Theme::accentContainer : Theme::control,
                            m_active ? Theme::accent : Theme::divider);
    const QColor ink = m_active ? Theme::onAccentContainer : Theme::text;
    Symbols::draw(painter, disc, m_symbol, 17, ink);
    QFont font = Theme::small();
    const int room = width() - 2;
    // A label too wide for the cell drops to eight tenths of its size in whole pixels, so 11
    // becomes 8. If it is still too wide, the elision below cuts it.
    if (Painting::textWidth(font, text()) > room) font.setPixelSize(std::max(1, font.pixelSize() * 8 / 10));
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QRectF(1, 42, room, 18), Qt::AlignCenter,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, room));
}

TransitionPicker::TransitionPicker(AppModel& model, const Uuid& id, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_model(model), m_id(id) {
    // A popup closes on a click outside it and then deletes itself, so a pointer kept to it
    // dangles after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Theme::panel);
    setPalette(palette);
    // Five cells of 78 with four gaps of 6 make 414, and the two margins of 14 bring it to 442.
    // Changing the cell size, the gap or the column count means changing this too.
    setFixedWidth(442);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Chuyển cảnh"), this);
    title->setFont(Theme::title());
    m_inUse = new QLabel(this);
    m_inUse->setFont(Theme::label());
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(m_inUse);
    column->addLayout(header);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(6);
    auto* preset = new TransitionCell("wand.and.stars", QStringLiteral("Theo preset"), this);
    connect(preset, &QAbstractButton::clicked, this, [this] { pick(std::nullopt); });
    m_cells.push_back(preset);
    for (TransitionKind kind : slideengine::allTransitionKinds) {
        auto* cell = new TransitionCell(std::string(symbol(kind)), label(kind), this);
        connect(cell, &QAbstractButton::clicked, this, [this, kind] { pick(kind); });
        m_cells.push_back(cell);
    }
    // Fills rows of five in list order: cell 7 goes to row 1, column 2.
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        grid->addWidget(m_cells[i], static_cast<int>(i / 5), static_cast<int>(i % 5));
    column->addLayout(grid);

    auto* durationRow = new QHBoxLayout;
    durationRow->setSpacing(8);
    auto* durationLabel = new QLabel(QStringLiteral("Thời lượng"), this);
    durationLabel->setFont(Theme::label());
    m_duration = new ValueSlider(0.2, 4.0, 0.1, QStringLiteral("s"), 1, this);
    connect(m_duration, &ValueSlider::valueEdited, this, &TransitionPicker::setDuration);
    durationRow->addWidget(durationLabel);
    durationRow->addWidget(m_duration, 1);
    column->addLayout(durationRow);

    auto* rule = new QFrame(this);
    rule->setFixedHeight(1);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    rulePalette.setColor(QPalette::Window, Theme::divider);
    rule->setPalette(rulePalette);
    column->addWidget(rule);

    auto* buttons = new QHBoxLayout;
    m_group = new InspectorButton(QString(), InspectorButton::Kind::normal, false, this);
    connect(m_group, &QAbstractButton::clicked, this, [this] { applyToGroup(false); });
    auto* all =
        new InspectorButton(QStringLiteral("Áp cho tất cả"), InspectorButton::Kind::normal, false, this);
    connect(all, &QAbstractButton::clicked, this, [this] { applyToGroup(true); });
    auto* again = new InspectorButton(QStringLiteral("Xem lại"), InspectorButton::Kind::normal, false, this);
    again->setSymbol("play.fill");
    connect(again, &QAbstractButton::clicked, this, &TransitionPicker::replay);
    buttons->addWidget(m_group);
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(again);
    column->addLayout(buttons);

    connect(&model, &AppModel::previewKeyModified, this, &TransitionPicker::refresh);
    connect(&model, &AppModel::selectedIDsChanged, this, &TransitionPicker::refresh);
    // Runs last because it writes to the header label, the cells, the slider and the group button,
    // which must all exist by now.
    refresh();
}

// The pointer leads into the model's list, so don't hold it across a change to the model. Null
// means the slide is gone.
const SlideItem* TransitionPicker::item() const {
    for (const auto& item : m_model.items())
        if (item.id == m_id) return &item;
    return nullptr;
}

std::optional<int> TransitionPicker::index() const {
    const auto& items = m_model.items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].id == m_id) return static_cast<int>(i);
    return std::nullopt;
}

slideengine::TransitionSpec TransitionPicker::current() const {
    // What the built project gives the slide now; the last one seen once the slide is gone.
    if (const auto at = index()) {
        // Project slides are matched to model items by position. The bounds check covers a project
        // with fewer slides, and a slide built without a transition falls through to the last spec
        // seen.
        const slideengine::Project project = m_model.makeProject();
        if (static_cast<std::size_t>(*at) < project.slides.size() && project.slides[*at].transition)
            return *project.slides[*at].transition;
    }
    return m_lastSpec.value_or(slideengine::TransitionSpec{});
}

QString TransitionPicker::headerText() const {
    return m_inUse->text();
}

void TransitionPicker::refresh() {
    const slideengine::TransitionSpec spec = current();
    // Kept so that the header and slider still have values to show after the slide is removed.
    m_lastSpec = spec;
    m_inUse->setText(QStringLiteral("Đang dùng: ") + label(spec.kind));
    const SlideItem* slide = item();
    const std::optional<TransitionKind> own = slide ? slide->transition : std::nullopt;
    // No choice of its own means the slide follows the preset. A removed slide also ends up here,
    // with the preset cell lit.
    m_cells[0]->setActive(!own);
    // Cell i + 1 belongs to kind i because cell 0 is the preset. An empty choice equals no kind,
    // so these cells all go dark then.
    for (std::size_t i = 0; i < slideengine::allTransitionKinds.size(); ++i)
        m_cells[i + 1]->setActive(own == slideengine::allTransitionKinds[i]);
    // The slide's own duration wins; without one the slider shows the duration the built project
    // uses.
    m_duration->setValue(slide && slide->transitionDuration ? *slide->transitionDuration : spec.duration);
    const auto& selected = m_model.selectedIDs();
    // The selection counts just when this slide is part of it. With three selected including this
    // one the button offers 3; with this one outside the selection the count is 1 and the button
    // hides.
    const int group = selected.contains(m_id) ? static_cast<int>(selected.size()) : 1;
    m_group->setVisible(group >= 2);
    m_group->setText(QStringLiteral("Áp cho ") + QString::number(group) + QStringLiteral(" slide"));
}

void TransitionPicker::pick(std::optional<TransitionKind> kind) {
    const SlideItem* before = item();
    if (!before) return;
    // A copy, because the update may change the item that the pointer leads to, and the comparison
    // below needs the old state.
    const SlideItem was = *before;
    m_model.update(m_id, [kind](SlideItem& slide) { slide.transition = kind; });
    const SlideItem* after = item();
    // Picking the active cell again changes nothing and previews nothing.
    if (after && *after == was) return;
    // The index is looked up after the update, so it fits the list as it stands now.
    m_model.setPendingTransitionPreview(index());
}

void TransitionPicker::setDuration(double seconds) {
    if (!item()) return;
    m_model.update(m_id, [seconds](SlideItem& slide) { slide.transitionDuration = seconds; });
}

void TransitionPicker::applyToGroup(bool all) {
    const SlideItem* source = item();
    if (!source) return;
    // Both values are taken before the update, as the source slide may itself be among those
    // written. Empty values are copied too, which puts the other slides back on the preset.
    const auto kind = source->transition;
    const auto duration = source->transitionDuration;
    const auto copy = [kind, duration](SlideItem& slide) {
        slide.transition = kind;
        slide.transitionDuration = duration;
    };
    // Every slide as one change: one undo step and one rebuild.
    if (all)
        m_model.updateAll(copy);
    else
        m_model.updateSelected(copy);
}

void TransitionPicker::replay() {
    if (const auto at = index()) m_model.previewTransition(*at);
}

QPoint TransitionPicker::placement(const QRect& anchor, const QSize& size, const QRect& screen) {
    // Centres the popup on the anchor, then keeps it on screen. An anchor at 100, 40 wide, with a
    // 442 wide popup gives 100 - 201 = -101, which becomes 0 on a screen starting at 0. The inner
    // max keeps the upper bound from falling below the lower one when the popup is wider than the
    // screen, which clamp does not allow.
    int x = std::clamp(anchor.left() + (anchor.width() - size.width()) / 2, screen.left(),
                       std::max(screen.left(), screen.right() + 1 - size.width()));
    int y = anchor.bottom() + 1;
    // QRect's bottom is the last row inside, hence the + 1. With an anchor from 900 to 939, a
    // height of 300 and a screen ending at 999, 940 + 300 passes 1000, so the popup goes up to
    // 600.
    if (y + size.height() > screen.bottom() + 1) y = std::max(screen.top(), anchor.top() - size.height());
    return {x, y};
}

void TransitionPicker::showNear(const QRect& globalAnchor) {
    adjustSize();
    const QScreen* screen = QGuiApplication::screenAt(globalAnchor.center());
    // An anchor whose centre lies on no screen gets a fixed area, so placement still has bounds to
    // work with.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1600, 1000);
    move(placement(globalAnchor, sizeHint(), area));
    show();
}

} // namespace velmora
