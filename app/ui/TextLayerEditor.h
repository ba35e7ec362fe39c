// SPDX-License-Identifier: GPL-3.0-or-later
// The editor of one text layer of one slide: nine rows whose every change is one
// updateText() call for that slide and layer (the model joins quick ones into one
// undo step). showLayer() puts a stored layer on the controls and writes nothing; the
// text field is left alone while it already holds the layer's text or while an
// input method is composing in it, so typing Vietnamese never loses the cursor.
#pragma once

#include <array>
#include <functional>

#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include "app/kit/PaintedButton.h"
#include "engine/model/TextLayer.h"
#include "engine/util/Uuid.h"

namespace velmora {

class AnchorGrid;
class AppModel;
class ChipToggle;
class InspectorButton;
class InspectorPicker;
class ValueSlider;

// "Nội dung": grows from one to four lines, then scrolls. Its text as stored: line
// breaks of every kind as "\n", in composed form.
class LayerTextField final : public QPlainTextEdit {
    Q_OBJECT

  public:
    static constexpr int maxLines = 4;
    explicit LayerTextField(QWidget* parent = nullptr);
    QString storedText() const;
    bool isComposing() const;
    // Replaces the text without telling anyone; the cursor goes to the end.
    void showText(const QString& text);
    int shownLines() const { return m_lines; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  signals:
    void edited(const QString& text);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void fitHeight();
    bool m_showing = false;
    int m_lines = 1;
    int m_height = 0;
};

// The small button that shows the layer's colour and opens the desktop's chooser.
class ColourWell final : public PaintedButton {
    Q_OBJECT

  public:
    explicit ColourWell(QWidget* parent = nullptr);
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);
    QSize sizeHint() const override { return {26, 18}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintContent(QPainter& painter) override;

  private:
    QColor m_colour;
};

// A round swatch of one exact colour; selected for a screen reader only on an exact match.
class ColourSwatch final : public PaintedButton {
    Q_OBJECT

  public:
    ColourSwatch(const QString& name, slideengine::RGBAColor colour, QWidget* parent = nullptr);
    const slideengine::RGBAColor& colour() const { return m_colour; }
    bool isChosen() const { return m_chosen; }
    void setChosen(bool chosen);
    void addAccessibleState(QAccessible::State& state) const override;
    QSize sizeHint() const override { return {18, 18}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

  protected:
    void paintContent(QPainter& painter) override;

  private:
    slideengine::RGBAColor m_colour;
    bool m_chosen = false;
};

class TextLayerEditor final : public QWidget {
    Q_OBJECT

  public:
    // onRemoved runs after "Xoá" has asked the model to remove the layer.
    TextLayerEditor(AppModel& model, const slideengine::Uuid& slideID, const slideengine::TextLayer& layer,
                    std::function<void()> onRemoved, QWidget* parent = nullptr);

    // "System" is the interface font, which is Noto Sans here.
    static QString fontLabel(const QString& font);

    const slideengine::Uuid& layerID() const { return m_layerID; }
    void showLayer(const slideengine::TextLayer& layer);

    LayerTextField* textField() const { return m_text; }
    InspectorPicker* font() const { return m_font; }
    ChipToggle* bold() const { return m_bold; }
    ValueSlider* size() const { return m_size; }
    ColourWell* colourWell() const { return m_well; }
    // White, gold, black.
    const std::array<ColourSwatch*, 3>& swatches() const { return m_swatches; }
    AnchorGrid* anchorGrid() const { return m_anchor; }
    ChipToggle* shadow() const { return m_shadow; }
    ChipToggle* outline() const { return m_outline; }
    ChipToggle* background() const { return m_background; }
    InspectorPicker* effect() const { return m_effect; }
    ValueSlider* delay() const { return m_delay; }
    InspectorButton* previewButton() const { return m_preview; }
    InspectorButton* removeButton() const { return m_remove; }

  private:
    void write(const std::function<void(slideengine::TextLayer&)>& change);
    void pickColour();

    AppModel& m_model;
    slideengine::Uuid m_slideID;
    slideengine::Uuid m_layerID;
    slideengine::RGBAColor m_colour;
    std::function<void()> m_onRemoved;
    LayerTextField* m_text;
    InspectorPicker* m_font;
    ChipToggle* m_bold;
    ValueSlider* m_size;
    ColourWell* m_well;
    std::array<ColourSwatch*, 3> m_swatches{};
    AnchorGrid* m_anchor;
    ChipToggle* m_shadow;
    ChipToggle* m_outline;
    ChipToggle* m_background;
    InspectorPicker* m_effect;
    ValueSlider* m_delay;
    InspectorButton* m_preview;
    InspectorButton* m_remove;
};

} // namespace velmora
