// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/SlideTextSection.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/kit/InspectorRow.h"
#include "app/kit/InspectorSection.h"
#include "app/kit/Painting.h"
#include "app/kit/Symbols.h"
#include "app/kit/Theme.h"
#include "app/model/AppModel.h"
#include "app/ui/SuggestTextButton.h"
#include "app/ui/TextLayerEditor.h"

namespace velmora {

using slideengine::TextLayer;
using slideengine::Uuid;

// ---- Add buttons ----

AddTextButton::AddTextButton(const QString& title, std::string symbol, QWidget* parent)
    : PaintedButton(parent), m_title(title), m_symbol(std::move(symbol)) {
    setPressable(true);
    setFont(Theme::small());
    setToolTip(QStringLiteral("Thêm layer chữ “") + title + QStringLiteral("”"));
    // Reads the tooltip back, so it has to come after the tooltip is set.
    setAccessibleName(toolTip());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize AddTextButton::sizeHint() const {
    return {Painting::textWidth(font(), m_title) + 12, 40};
}

QSize AddTextButton::minimumSizeHint() const {
    // Narrower than the title may need, so four buttons can share a tight row; paintContent then
    // shrinks or cuts the title to fit.
    return {40, 40};
}

void AddTextButton::paintContent(QPainter& painter) {
    const QRectF box(0, 0, width(), height());
    Painting::fillAndStroke(painter, box.adjusted(0.5, 0.5, -0.5, -0.5), 8, Theme::control, Theme::divider);
    Symbols::draw(painter, QRectF(0, 4, width(), 17), m_symbol, 13, Theme::text);
    // The title shrinks to 80 % before it is cut.
    QFont small = font();
    const double room = width() - 8;
    const int natural = Painting::textWidth(small, m_title);
    // With room 60 and a natural width of 70 the factor is about 0.86, so a 10 px font becomes 8
    // px after truncation. At a width of 100 the factor 0.6 is raised to 0.8 and the rest is
    // elided. The second test prevents a division by zero for an empty title when the button is
    // under 8 px wide and room is negative.
    if (natural > room && natural > 0)
        small.setPixelSize(std::max(1, int(small.pixelSize() * std::max(0.8, room / natural))));
    painter.setFont(small);
    painter.setPen(Theme::text);
    const QRectF line(4, 24, room, 13);
    // Measured with the font chosen above, so the title loses characters only if it is still too
    // wide after shrinking.
    painter.drawText(line, Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetrics(small).elidedText(m_title, Qt::ElideRight, int(room)));
}

// ---- Chips ----

LayerChip::LayerChip(const TextLayer& layer, QWidget* parent) : PaintedButton(parent), m_id(layer.id) {
    setFont(Theme::label());
    // The button keeps the full text, which is also its accessible name; shortening happens only
    // in shownText, when the chip is measured or drawn.
    setText(chipText(layer.text));
    setAccessibleName(text());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString LayerChip::chipText(const std::string& text) {
    if (text.empty()) return QStringLiteral("(trống)");
    QString shown = QString::fromStdString(text);
    shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return shown;
}

QString LayerChip::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, maxTextWidth);
}

void LayerChip::setCurrent(bool current) {
    // refresh sets this on the whole row after model changes, so chips whose state stays the same
    // skip the repaint.
    if (current == m_current) return;
    m_current = current;
    update();
}

QSize LayerChip::sizeHint() const {
    const int textWidth = std::min(maxTextWidth, fontMetrics().horizontalAdvance(shownText()));
    // The extra 12 and 4 are the insets of 6 and 2 px on each side in paintContent. A 40 px text
    // gives a chip 52 px wide, and no chip asks for more than 102.
    return {textWidth + 12, fontMetrics().height() + 4};
}

void LayerChip::addAccessibleState(QAccessible::State& state) const {
    PaintedButton::addAccessibleState(state);
    state.selectable = true;
    if (m_current) state.selected = true;
}

void LayerChip::paintContent(QPainter& painter) {
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::fillAndStroke(painter, box, box.height() / 2,
                            m_current ? Theme::accentContainer : Theme::control,
                            m_current ? Painting::withOpacity(Theme::accent, 0.4) : Theme::divider);
    painter.setPen(Theme::text);
    painter.drawText(QRectF(6, 2, width() - 12, height() - 4), Qt::AlignCenter | Qt::TextSingleLine,
                     shownText());
}

LayerChips::LayerChips(QWidget* parent) : QScrollArea(parent), m_strip(new QWidget) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The strip keeps its own width instead of being squeezed into the viewport; what sticks out
    // is what can be scrolled.
    setWidgetResizable(false);
    m_row = new QHBoxLayout(m_strip);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(4);
    // Ties the strip's size to its layout's size hint, so it grows and shrinks with the chips.
    m_row->setSizeConstraint(QLayout::SetFixedSize);
    setWidget(m_strip);
    // Must follow setWidget, which switches the widget's background filling on. Together with the
    // viewport's setting, this lets the section's background show through.
    m_strip->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The same font and the same 4 px as in LayerChip::sizeHint, so one row of chips fits exactly.
    setFixedHeight(QFontMetrics(Theme::label()).height() + 4);
}

// Reads the chips from the layout, so they come in layer order, and chips already removed but
// still waiting for deletion are not among them.
QList<LayerChip*> LayerChips::chips() const {
    QList<LayerChip*> result;
    for (int i = 0; i < m_row->count(); ++i)
        if (auto* chip = qobject_cast<LayerChip*>(m_row->itemAt(i)->widget())) result << chip;
    return result;
}

// Calls made once for each chip it creates, and not at all when ids and texts are unchanged. An
// empty function is therefore allowed only with an empty list of layers, as refresh passes it.
void LayerChips::setChips(const std::vector<TextLayer>& layers, std::function<void(LayerChip*)> made) {
    std::vector<std::pair<Uuid, std::string>> shown;
    for (const TextLayer& layer : layers)
        shown.emplace_back(layer.id, layer.text);
    // A change that touches neither ids, texts nor their order, such as one of style, keeps the
    // existing chips and their connections.
    if (shown == m_shown) return;
    m_shown = std::move(shown);
    // chips() returns its own list, so taking widgets out of the layout does not disturb the loop.
    // Each chip is hidden at once because deleteLater leaves it alive until control is back in the
    // event loop.
    for (LayerChip* chip : chips()) {
        m_row->removeWidget(chip);
        chip->hide();
        chip->deleteLater();
    }
    for (const TextLayer& layer : layers) {
        auto* chip = new LayerChip(layer, m_strip);
        m_row->addWidget(chip, 0, Qt::AlignVCenter);
        made(chip);
    }
    m_strip->adjustSize();
}

void LayerChips::setCurrent(const std::optional<Uuid>& id) {
    for (LayerChip* chip : chips())
        chip->setCurrent(id && chip->layerID() == *id);
}

void LayerChips::wheelEvent(QWheelEvent* event) {
    const QPoint delta = event->angleDelta();
    // A sideways delta wins; otherwise an ordinary vertical wheel moves the strip. A usual notch
    // of 120 scrolls 60 px, and a positive delta goes towards the first chip.
    const int step = delta.x() != 0 ? delta.x() : delta.y();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() - step / 2);
    // Accepted even at either end of the strip, so the wheel does not start scrolling a
    // surrounding area.
    event->accept();
}

// ---- The section ----

const std::vector<SlideTextSection::Template>& SlideTextSection::templates() {
    // Built on the first call and shared by all sections. Each entry pairs a factory function with
    // its starting text, and build puts the buttons in this order.
    static const std::vector<Template> all{
        {QStringLiteral("Tiêu đề"), "textformat.size.larger", &TextLayer::title, "Tiêu đề"},
        {QStringLiteral("Phụ đề"), "captions.bubble", &TextLayer::subtitle, "Phụ đề"},
        {QStringLiteral("Tên"), "person.text.rectangle", &TextLayer::lowerThird, "Tên · Chức danh"},
        {QStringLiteral("Chú thích"), "text.quote", &TextLayer::caption, "Hà Nội · 2026"},
    };
    return all;
}

SlideTextSection::SlideTextSection(AppModel& model, Settings& settings, SlideItem item, QWidget* parent)
    : QWidget(parent), m_model(model), m_settings(settings), m_item(std::move(item)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_section = new InspectorSection(
        m_settings, QStringLiteral("Chữ"), QStringLiteral("chu"), [this](QVBoxLayout& rows) { build(rows); },
        this);
    // The texts are removed through the model, and then the choice is dropped so that no id of a
    // removed layer is kept.
    m_section->setReset([this] {
        m_model.update(m_item.id, [](SlideItem& slide) { slide.texts.clear(); });
        select(std::nullopt);
    });
    column->addWidget(m_section);
    connect(&m_model, &AppModel::itemsChanged, this, &SlideTextSection::follow);
    // Needed even if the builder has already run: its own refresh could not reach the section's
    // title and reset state, as m_section was still null then.
    refresh();
}

std::optional<TextLayer> SlideTextSection::current() const {
    if (m_item.texts.empty()) return std::nullopt;
    // A chosen id that the slide no longer holds is passed over, not erased. If a layer with that
    // id returns before another choice is made, it becomes current again.
    if (m_selected)
        for (const TextLayer& layer : m_item.texts)
            if (layer.id == *m_selected) return layer;
    return m_item.texts.front();
}

AddTextButton* SlideTextSection::addButton(const QString& title, const std::string& symbol,
                                           std::function<TextLayer()> layer) {
    // Has no parent yet; the caller gives it one by placing it in a layout, as build does.
    auto* button = new AddTextButton(title, symbol);
    connect(button, &QAbstractButton::clicked, this,
            [this, layer = std::move(layer)] { select(m_model.addText(layer(), m_item.id)); });
    return button;
}

// Creates the section's body afresh on each run and replaces the pointers to any earlier widgets.
// The closing refresh fills in chips and editor.
void SlideTextSection::build(QVBoxLayout& rows) {
    m_addButtons.clear();
    auto* addRow = new QWidget;
    auto* line = new QHBoxLayout(addRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    for (const Template& kind : templates()) {
        AddTextButton* button =
            addButton(kind.title, kind.symbol, [make = kind.make, text = kind.text] { return make(text); });
        line->addWidget(button, 1, Qt::AlignVCenter);
        m_addButtons << button;
    }
    rows.addWidget(addRow);

    // Receives the slide as it is now; refresh passes later versions through setItem.
    m_suggest = new SuggestTextButton(m_model, m_settings, m_model.desktop(), m_item);
    m_suggest->setOnAdd([this](const Uuid& id) { select(id); });
    rows.addWidget(m_suggest);

    m_layers = new QWidget;
    auto* layers = new QVBoxLayout(m_layers);
    layers->setContentsMargins(0, 0, 0, 0);
    layers->setSpacing(6);
    m_chips = new LayerChips;
    m_chipsRow = new InspectorRow(QStringLiteral("Layer"), m_chips);
    layers->addWidget(m_chipsRow);
    rows.addWidget(m_layers);
    // An earlier editor may still be awaiting deletion. Without this, refresh could reuse it
    // instead of making one inside the new m_layers.
    m_editor = nullptr;
    refresh();
}

// Does not read the model again. A newly added layer has to be in m_item already, through follow,
// or current() falls back to the first layer.
void SlideTextSection::select(std::optional<Uuid> id) {
    m_selected = std::move(id);
    refresh();
}

void SlideTextSection::follow() {
    for (const SlideItem& item : m_model.items())
        if (item.id == m_item.id) {
            m_item = item;
            break;
        }
    // A slide that left the model stays shown as last read; the host replaces the section.
    refresh();
}

// Brings the widgets in line with m_item and m_selected, whichever of them changed. It may run at
// any time, since parts that do not exist are null and are skipped.
void SlideTextSection::refresh() {
    const int count = int(m_item.texts.size());
    const QString title = count == 0 ? QStringLiteral("Chữ")
                                     : QStringLiteral("Chữ (") + QString::number(count) + QStringLiteral(")");
    // Null while the section's constructor runs the builder.
    if (m_section != nullptr) {
        if (m_section->title() != title) m_section->setTitle(title);
        m_section->setCanReset(count > 0);
    }
    if (m_suggest) m_suggest->setItem(m_item);
    // With no body built, the title and reset state above are all there is to update.
    if (!m_layers) return;

    const std::optional<TextLayer> shown = current();
    m_layers->setVisible(shown.has_value());
    // Without layers, the editor is retired and the chips are emptied. Clearing m_editor at once
    // makes editor() report none, although the widget itself lives until the deferred deletion.
    if (!shown) {
        if (m_editor) {
            m_editor->hide();
            m_editor->deleteLater();
            m_editor = nullptr;
        }
        m_chips->setChips({}, {});
        return;
    }
    // Runs only for newly made chips, so none is connected twice. The handler holds the layer's id
    // rather than the chip, which may be replaced as a result of the click.
    m_chips->setChips(m_item.texts, [this](LayerChip* chip) {
        connect(chip, &QAbstractButton::clicked, this, [this, id = chip->layerID()] { select(id); });
    });
    m_chips->setCurrent(shown->id);
    // The same layer keeps its editor and only gets new values. A fresh editor after each model
    // change would take the keyboard focus away from someone typing.
    if (m_editor && m_editor->layerID() == shown->id) {
        m_editor->showLayer(*shown);
        return;
    }
    if (m_editor) {
        m_editor->hide();
        m_editor->deleteLater();
    }
    // The editor is bound to one slide and one layer, so another layer needs a new one. Its
    // callback drops the choice, which makes the slide's first layer current, if there is one.
    m_editor = new TextLayerEditor(
        m_model, m_item.id, *shown, [this] { select(std::nullopt); }, m_layers);
    m_layers->layout()->addWidget(m_editor);
    m_editor->show();
}

} // namespace velmora
