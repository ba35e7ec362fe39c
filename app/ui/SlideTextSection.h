// SPDX-License-Identifier: GPL-3.0-or-later
// The "Chữ" section of the slide page: four buttons that add a ready-made text layer,
// the caption-suggestion button, the slide's layers as a sideways-scrolling row of
// chips and the editor of the current layer. The only state of its own is which
// layer was chosen; current() is that layer while the slide holds it, else the
// slide's first layer. Made for one slide: another slide gets a fresh section.
// Follows the model's items in place; chips and editors it replaces are deleted
// later, since the click that replaced them may still be running in them.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QScrollArea>
#include <QWidget>

#include "app/kit/PaintedButton.h"
#include "app/model/SlideItem.h"
#include "app/ui/SuggestTextButton.h"
#include "app/ui/TextLayerEditor.h"
#include "engine/model/TextLayer.h"
#include "engine/util/Uuid.h"

class QHBoxLayout;
class QVBoxLayout;

namespace velmora {

class AppModel;
class InspectorSection;
class Settings;

// One add button: the glyph over the title on a rounded tile.
class AddTextButton final : public PaintedButton {
    Q_OBJECT

  public:
    AddTextButton(const QString& title, std::string symbol, QWidget* parent = nullptr);
    const QString& title() const { return m_title; }
    const std::string& symbol() const { return m_symbol; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintContent(QPainter& painter) override;

  private:
    QString m_title;
    std::string m_symbol;
};

// The chip of one layer.
class LayerChip final : public PaintedButton {
    Q_OBJECT

  public:
    static constexpr int maxTextWidth = 90;
    LayerChip(const slideengine::TextLayer& layer, QWidget* parent = nullptr);
    // Line feeds as spaces; "(trống)" for no characters at all.
    static QString chipText(const std::string& text);
    const slideengine::Uuid& layerID() const { return m_id; }
    // The text as drawn, cut to the chip's width.
    QString shownText() const;
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void addAccessibleState(QAccessible::State& state) const override;

  protected:
    void paintContent(QPainter& painter) override;

  private:
    slideengine::Uuid m_id;
    bool m_current = false;
};

// The strip of chips: one line that scrolls sideways (also by the wheel), no scroll bars.
class LayerChips final : public QScrollArea {
    Q_OBJECT

  public:
    explicit LayerChips(QWidget* parent = nullptr);
    QList<LayerChip*> chips() const;
    void setChips(const std::vector<slideengine::TextLayer>& layers, std::function<void(LayerChip*)> made);
    void setCurrent(const std::optional<slideengine::Uuid>& id);

  protected:
    void wheelEvent(QWheelEvent* event) override;

  private:
    QWidget* m_strip;
    QHBoxLayout* m_row;
    // What the chips show: ids and texts.
    std::vector<std::pair<slideengine::Uuid, std::string>> m_shown;
};

class SlideTextSection final : public QWidget {
    Q_OBJECT

  public:
    struct Template {
        QString title;
        std::string symbol;
        slideengine::TextLayer (*make)(const std::string& text);
        std::string text;
    };
    // "Tiêu đề", "Phụ đề", "Tên", "Chú thích", in the row's order.
    static const std::vector<Template>& templates();

    SlideTextSection(AppModel& model, Settings& settings, SlideItem item, QWidget* parent = nullptr);

    InspectorSection* section() const { return m_section; }
    const SlideItem& item() const { return m_item; }
    const std::optional<slideengine::Uuid>& selectedLayer() const { return m_selected; }
    // The layer being edited: the chosen one while the slide holds it, else the first.
    std::optional<slideengine::TextLayer> current() const;

    // One add button; each press adds a fresh layer from `layer` and makes it current.
    AddTextButton* addButton(const QString& title, const std::string& symbol,
                             std::function<slideengine::TextLayer()> layer);
    // These are null while the section is collapsed, and the last two without layers.
    const QList<QPointer<AddTextButton>>& addButtons() const { return m_addButtons; }
    SuggestTextButton* suggestButton() const { return m_suggest; }
    LayerChips* layerChips() const { return m_chips; }
    TextLayerEditor* editor() const { return m_editor; }

  private:
    void build(QVBoxLayout& rows);
    void select(std::optional<slideengine::Uuid> id);
    void follow();
    void refresh();

    AppModel& m_model;
    Settings& m_settings;
    SlideItem m_item;
    std::optional<slideengine::Uuid> m_selected;
    InspectorSection* m_section = nullptr;
    QList<QPointer<AddTextButton>> m_addButtons;
    QPointer<SuggestTextButton> m_suggest;
    QPointer<QWidget> m_layers;
    QPointer<QWidget> m_chipsRow;
    QPointer<LayerChips> m_chips;
    QPointer<TextLayerEditor> m_editor;
};

} // namespace velmora
