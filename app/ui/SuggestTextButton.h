// SPDX-License-Identifier: GPL-3.0-or-later
// The caption-suggestion button of the text-layer section: "Gợi ý chữ" as wide as
// the section, opening its panel to the left. It belongs to one slide at a time
// (setItem); leaving the screen stops its request. A chosen line becomes a title
// layer of the slide, whose id goes to the host's callback.
#pragma once

#include "app/captions/SuggestTextModel.h"
#include "app/ui/SymbolInspectorButton.h"

namespace velmora {

class AppModel;
class Desktop;
class Settings;
class SuggestTextPanel;

class SuggestTextButton final : public SymbolInspectorButton {
    Q_OBJECT

  public:
    // makeModel: the caption model of a request; none means the local server's client.
    SuggestTextButton(AppModel& model, Settings& settings, Desktop& desktop, SlideItem item,
                      SuggestTextModel::ModelFactory makeModel = {}, QWidget* parent = nullptr);
    ~SuggestTextButton() override;

    void setItem(const SlideItem& item) { m_suggestions.setItem(item); }
    void setOnAdd(SuggestTextModel::OnAdd onAdd) { m_suggestions.setOnAdd(std::move(onAdd)); }

    SuggestTextModel& suggestions() { return m_suggestions; }
    SuggestTextPanel& panel() const { return *m_panel; }

  protected:
    void hideEvent(QHideEvent* event) override;

  private:
    void followShown();

    SuggestTextModel m_suggestions;
    SuggestTextPanel* m_panel;
};

} // namespace velmora
