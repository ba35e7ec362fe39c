// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/TextLayerEditor.h"

#include <QAbstractTextDocumentLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>

#include "app/kit/ChipToggle.h"
#include "app/kit/InspectorButton.h"
#include "app/kit/InspectorField.h"
#include "app/kit/InspectorPicker.h"
#include "app/kit/InspectorRow.h"
#include "app/kit/Painting.h"
#include "app/kit/Theme.h"
#include "app/kit/ValueSlider.h"
#include "app/model/AppModel.h"
#include "app/ui/AnchorGrid.h"
#include "app/ui/OverlayColor.h"

namespace velmora {

using slideengine::RGBAColor;
using slideengine::TextLayer;

namespace {

// Builds the form for one text layer and turns each user action into a small change of one field,
// sent to the model through write(). showLayer() goes the other way, from a layer to the controls,
// and also keeps the colour that pickColour() opens the chooser on. The text field tells edits by
// the user from text put in by code with its m_showing flag, and sets its own height from the
// count of wrapped lines.
QString fromStd(const std::string& text) {
    return QString::fromStdString(text);
}

// Free space goes after the last item, or before it with pushLast, which moves that item to the
// right edge. For three items the counter reaches 3 at the third, so the stretch is added just
// ahead of it.
QWidget* rowOf(std::initializer_list<QWidget*> items, int spacing, bool pushLast = false) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    int i = 0;
    for (QWidget* item : items) {
        if (pushLast && ++i == int(items.size())) row->addStretch(1);
        row->addWidget(item, 0, Qt::AlignVCenter);
    }
    if (!pushLast) row->addStretch(1);
    return box;
}

} // namespace

// ---- The text field ----

LayerTextField::LayerTextField(QWidget* parent) : QPlainTextEdit(parent) {
    applyInspectorField(*this);
    setPlaceholderText(QStringLiteral("Nhập chữ"));
    // Tab moves on to the next control, so the key does not put a tab character into the layer's
    // text.
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // The vertical policy is Fixed, so the height from sizeHint(), which fitHeight() works out, is
    // the one the layout uses.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    document()->setDocumentMargin(3);
    // Not on the layout's size signal: that may come in the middle of the row's own
    // layout pass, which then keeps the old height.
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // The height is fitted for text put in by code as well; m_showing holds back only the
        // signal below.
        fitHeight();
        if (!m_showing) emit edited(storedText());
    });
    // No text has changed yet, so this first call is what gives m_height a value for the size
    // hints.
    fitHeight();
}

QString LayerTextField::storedText() const {
    // Raw, so a no-break space stays one; every kind of line break becomes a line feed.
    QString text = document()->toRawText();
    for (QChar& c : text)
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator || c == QChar(0xfdd0) ||
            c == QChar(0xfdd1))
            c = QLatin1Char('\n');
    // A letter followed by a combining mark becomes one character: "e" and U+0301 come back as
    // U+00E9. showLayer() normalises the layer's text the same way before it compares; with only
    // one side in this form, equal texts would look different and the cursor would be reset.
    return text.normalized(QString::NormalizationForm_C);
}

// An input method's unfinished text sits in the preedit area of the cursor's block and not in the
// document, so storedText() does not contain it and it has to be looked for here.
bool LayerTextField::isComposing() const {
    const QTextLayout* layout = textCursor().block().layout();
    return layout != nullptr && !layout->preeditAreaText().isEmpty();
}

void LayerTextField::showText(const QString& text) {
    // setPlainText() emits textChanged before it returns, so the flag must be set around the call.
    // Without it, showing a layer would emit edited() and write the same layer back to the model.
    m_showing = true;
    setPlainText(text);
    moveCursor(QTextCursor::End);
    m_showing = false;
}

void LayerTextField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    // Another width may wrap into another count of lines; measured once this layout pass is over.
    QTimer::singleShot(0, this, &LayerTextField::fitHeight);
}

void LayerTextField::fitHeight() {
    // The plain-text layout measures its document in lines, wrapped ones included.
    const int lines = std::clamp(int(std::ceil(document()->size().height())), 1, maxLines);
    // An unchanged count of lines stops here, which also ends the cycle of resize, fit and new
    // layout. The test of m_height lets the very first call through, because m_lines starts at 1
    // and an empty field has one line too.
    if (lines == m_lines && m_height > 0) return;
    m_lines = lines;
    // The style sheet's border and padding, the document's margin, and a pixel of slack
    // so the last line never scrolls.
    const QMargins frame = contentsMargins();
    // With a frame of 5 pixels above and below and the document margin of 3, this is 10 + 6 + 2 =
    // 18. Two lines with a spacing of 17 then give a height of 2 * 17 + 18 = 52.
    const int chrome = frame.top() + frame.bottom() + int(std::ceil(2 * document()->documentMargin())) + 2;
    m_height = lines * fontMetrics().lineSpacing() + chrome;
    // Makes the parent layout ask for the size hints again; a new m_height alone would not resize
    // the field.
    updateGeometry();
}

QSize LayerTextField::sizeHint() const {
    return {QPlainTextEdit::sizeHint().width(), m_height};
}

// The same height as in sizeHint(), so a crowded layout has no smaller height to squeeze the field
// to.
QSize LayerTextField::minimumSizeHint() const {
    return {QPlainTextEdit::minimumSizeHint().width(), m_height};
}

// ---- Colour well and swatches ----

ColourWell::ColourWell(QWidget* parent) : PaintedButton(parent) {
    setToolTip(QStringLiteral("Chọn màu khác"));
    setAccessibleName(QStringLiteral("Chọn màu khác"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColourWell::setColour(const QColor& colour) {
    // The well starts with an invalid QColor, so the first valid colour passes this test and is
    // painted.
    if (colour == m_colour) return;
    m_colour = colour;
    update();
}

void ColourWell::paintContent(QPainter& painter) {
    // For the hinted size of 26 by 18 the outer box is 25 by 17, and the patch of colour inside it
    // is 19 by 11.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::fillAndStroke(painter, box, 4, Theme::control, Theme::divider);
    painter.fillPath(Painting::rounded(box.adjusted(3, 3, -3, -3), 2), m_colour);
}

ColourSwatch::ColourSwatch(const QString& name, RGBAColor colour, QWidget* parent)
    : PaintedButton(parent), m_colour(colour) {
    // The name arrives capitalised and is used inside a phrase: "Vàng" gives the tooltip "Chữ màu
    // vàng".
    setToolTip(QStringLiteral("Chữ màu ") + name.toLower());
    setAccessibleName(QStringLiteral("Màu ") + name.toLower());
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ColourSwatch::setChosen(bool chosen) {
    if (chosen == m_chosen) return;
    m_chosen = chosen;
    update();
}

void ColourSwatch::addAccessibleState(QAccessible::State& state) const {
    PaintedButton::addAccessibleState(state);
    // Set whether chosen or not, so that assistive tools can tell a swatch that is not selected
    // from a button that cannot be.
    state.selectable = true;
    if (m_chosen) state.selected = true;
}

void ColourSwatch::paintContent(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    // A circle of 12 centred in the 18-pixel widget. The margin of 3 holds the thicker pen of a
    // chosen swatch, which reaches 0.75 pixels outside the circle.
    const QRectF circle(3, 3, 12, 12);
    painter.setBrush(qColor(m_colour));
    painter.setPen(QPen(m_chosen ? Theme::text : Theme::outline, m_chosen ? 1.5 : 0.5));
    painter.drawEllipse(circle);
}

// ---- The editor ----

QString TextLayerEditor::fontLabel(const QString& font) {
    return font == QLatin1String("System") ? QStringLiteral("Noto Sans") : font;
}

// Creates the rows from top to bottom. The layer passed in is only read here: its ID and the
// slide's are kept, and later writes find the layer by them, so no reference to it has to stay
// valid.
TextLayerEditor::TextLayerEditor(AppModel& model, const slideengine::Uuid& slideID, const TextLayer& layer,
                                 std::function<void()> onRemoved, QWidget* parent)
    : QWidget(parent), m_model(model), m_slideID(slideID), m_layerID(layer.id), m_colour(layer.color),
      m_onRemoved(std::move(onRemoved)) {
    auto* rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);

    m_text = new LayerTextField;
    // The text is converted once and captured by value, so the change does not depend on the
    // signal's argument.
    connect(m_text, &LayerTextField::edited, this,
            [this](const QString& text) { write([t = text.toStdString()](TextLayer& l) { l.text = t; }); });
    rows->addWidget(new InspectorRow(QStringLiteral("Nội dung"), m_text));

    QVariantList fonts;
    for (std::string_view name : TextLayer::fonts())
        fonts.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
    // The list holds the stored names and fontLabel() only supplies what is displayed, so "System"
    // remains the value behind the label "Noto Sans".
    m_font = new InspectorPicker(fonts, [](const QVariant& v) { return fontLabel(v.toString()); }, {});
    connect(m_font, &InspectorPicker::chosen, this, [this](const QVariant& v) {
        write([f = v.toString().toStdString()](TextLayer& l) { l.font = f; });
    });
    m_bold = new ChipToggle(QStringLiteral("Đậm"));
    // clicked and not toggled, here and for the other chips: setChecked() in showLayer() emits
    // toggled but not clicked, so showing a layer writes nothing back.
    connect(m_bold, &QAbstractButton::clicked, this,
            [this](bool on) { write([on](TextLayer& l) { l.bold = on; }); });
    auto* fontRow = new QWidget;
    auto* fontLine = new QHBoxLayout(fontRow);
    fontLine->setContentsMargins(0, 0, 0, 0);
    fontLine->setSpacing(6);
    fontLine->addWidget(m_font, 1);
    fontLine->addSpacing(4);
    fontLine->addWidget(m_bold, 0, Qt::AlignVCenter);
    rows->addWidget(new InspectorRow(QStringLiteral("Font"), fontRow));

    // The slider works in percent and the layer holds a fraction: 5 on the slider is stored as
    // 0.05, and showLayer() multiplies by 100 to get 5 again. The two conversions must change
    // together.
    m_size = new ValueSlider(2, 20, 0.5, QStringLiteral("%"), 1);
    connect(m_size, &ValueSlider::valueEdited, this,
            [this](double v) { write([v](TextLayer& l) { l.size = v / 100; }); });
    rows->addWidget(new InspectorRow(QStringLiteral("Cỡ chữ"), m_size));

    m_well = new ColourWell;
    connect(m_well, &QAbstractButton::clicked, this, &TextLayerEditor::pickColour);
    // The order here is the order of m_swatches, which callers of swatches() rely on.
    const std::array<std::pair<QString, RGBAColor>, 3> swatches{
        {{QStringLiteral("Trắng"), RGBAColor::white()},
         {QStringLiteral("Vàng"), RGBAColor::gold()},
         {QStringLiteral("Đen"), RGBAColor::black()}}};
    for (std::size_t i = 0; i < swatches.size(); ++i) {
        auto* swatch = new ColourSwatch(swatches[i].first, swatches[i].second);
        // The colour is captured by value because the local array is gone once the constructor
        // returns.
        connect(swatch, &QAbstractButton::clicked, this,
                [this, c = swatches[i].second] { write([c](TextLayer& l) { l.color = c; }); });
        m_swatches[i] = swatch;
    }
    rows->addWidget(new InspectorRow(QStringLiteral("Màu"),
                                     rowOf({m_well, m_swatches[0], m_swatches[1], m_swatches[2]}, 8)));

    m_anchor = new AnchorGrid;
    connect(m_anchor, &AnchorGrid::anchorChosen, this,
            [this](slideengine::OverlayAnchor a) { write([a](TextLayer& l) { l.anchor = a; }); });
    rows->addWidget(new InspectorRow(QStringLiteral("Vị trí"), rowOf({m_anchor}, 0)));

    m_shadow = new ChipToggle(QStringLiteral("Bóng"));
    m_outline = new ChipToggle(QStringLiteral("Viền"));
    m_background = new ChipToggle(QStringLiteral("Nền"));
    connect(m_shadow, &QAbstractButton::clicked, this,
            [this](bool on) { write([on](TextLayer& l) { l.shadow = on; }); });
    connect(m_outline, &QAbstractButton::clicked, this,
            [this](bool on) { write([on](TextLayer& l) { l.outline = on; }); });
    connect(m_background, &QAbstractButton::clicked, this,
            [this](bool on) { write([on](TextLayer& l) { l.background = on; }); });
    rows->addWidget(new InspectorRow(QStringLiteral("Kiểu"), rowOf({m_shadow, m_outline, m_background}, 6)));

    // Effects travel through the picker as plain ints. The label function and the chosen handler
    // cast them back, and showLayer() must select with an int too.
    QVariantList effects;
    for (slideengine::TextEffect effect : slideengine::allTextEffects)
        effects.append(int(effect));
    m_effect = new InspectorPicker(effects,
                                   [](const QVariant& v) {
                                       const std::string_view text = slideengine::label(
                                           static_cast<slideengine::TextEffect>(v.toInt()));
                                       return QString::fromUtf8(text.data(), qsizetype(text.size()));
                                   },
                                   {});
    connect(m_effect, &InspectorPicker::chosen, this, [this](const QVariant& v) {
        write([e = static_cast<slideengine::TextEffect>(v.toInt())](TextLayer& l) { l.effect = e; });
    });
    rows->addWidget(new InspectorRow(QStringLiteral("Hiệu ứng"), m_effect));

    // Stored in seconds just as the slider shows it, with no conversion as for the size.
    m_delay = new ValueSlider(0, 5, 0.1, QStringLiteral("s"), 1);
    connect(m_delay, &ValueSlider::valueEdited, this,
            [this](double v) { write([v](TextLayer& l) { l.delay = v; }); });
    rows->addWidget(new InspectorRow(QStringLiteral("Hiện sau"), m_delay));

    m_preview = new InspectorButton(QStringLiteral("Xem thử"));
    connect(m_preview, &QAbstractButton::clicked, this, [this] { m_model.previewSlide(m_slideID); });
    m_remove = new InspectorButton(QStringLiteral("Xoá"), InspectorButton::Kind::normal, true);
    m_remove->setSymbol("trash");
    connect(m_remove, &QAbstractButton::clicked, this, [this] {
        // The editor may be gone once the model has told the section.
        const std::function<void()> removed = m_onRemoved;
        // Nothing after this call may use a member, which is why the callback was copied to a
        // local first.
        m_model.removeText(m_slideID, m_layerID);
        if (removed) removed();
    });
    rows->addWidget(new InspectorRow({}, rowOf({m_preview, m_remove}, 6)));

    // Comes last because it sets nearly every control, and those pointers must be filled by now.
    showLayer(layer);
}

void TextLayerEditor::showLayer(const TextLayer& layer) {
    const QString text = fromStd(layer.text);
    // Equal as stored: no reset of the cursor or of a composition under way.
    if (!m_text->isComposing() && m_text->storedText() != text.normalized(QString::NormalizationForm_C))
        m_text->showText(text);
    m_font->setSelection(fromStd(layer.font));
    m_bold->setChecked(layer.bold);
    m_size->setValue(layer.size * 100);
    // This is the colour pickColour() starts from. Writing a colour does not touch it; it follows
    // when the layer is shown again.
    m_colour = layer.color;
    m_well->setColour(qColor(layer.color));
    for (ColourSwatch* swatch : m_swatches)
        swatch->setChosen(swatch->colour() == layer.color);
    m_anchor->setAnchor(layer.anchor);
    m_shadow->setChecked(layer.shadow);
    m_outline->setChecked(layer.outline);
    m_background->setChecked(layer.background);
    m_effect->setSelection(int(layer.effect));
    m_delay->setValue(layer.delay);
}

// The one way from the controls to the stored layer. A change should set only its own field, so
// that a control never overwrites the others with older values.
void TextLayerEditor::write(const std::function<void(TextLayer&)>& change) {
    m_model.updateText(m_slideID, m_layerID, change);
}

void TextLayerEditor::pickColour() {
    // The chooser runs its own event loop, in which this editor may be replaced.
    const QPointer<TextLayerEditor> alive(this);
    const auto picked = m_model.desktop().chooseColor(qColor(m_colour));
    // A chooser closed without a pick gives an empty result and writes nothing. The pointer is
    // tested before write(), which needs the model and both IDs from this object.
    if (!alive || !picked) return;
    const RGBAColor colour = rgbaColor(*picked);
    write([colour](TextLayer& l) { l.color = colour; });
}

} // namespace velmora
