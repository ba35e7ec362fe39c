// SPDX-License-Identifier: GPL-3.0-or-later
// The popup a transition tile opens: "Theo preset" and one cell per transition kind,
// the duration slider, copying the slide's transition to its selection or to every
// slide, and playing it again. It reads the model on every change while open and acts
// by slide id, so once its slide is gone it does nothing.
#pragma once

#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QFrame>

#include "app/model/AppModel.h"
#include "engine/model/TransitionKind.h"
#include "engine/model/TransitionSpec.h"

class QLabel;

namespace velmora {

class InspectorButton;
class ValueSlider;

class TransitionCell final : public QAbstractButton {
    Q_OBJECT

  public:
    TransitionCell(std::string symbol, const QString& label, QWidget* parent = nullptr);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    QSize sizeHint() const override { return {78, 62}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::string m_symbol;
    bool m_active = false;
};

class TransitionPicker final : public QFrame {
    Q_OBJECT

  public:
    TransitionPicker(AppModel& model, const slideengine::Uuid& id, QWidget* parent = nullptr);

    // Below the rectangle (global coordinates), above it when the screen has no room.
    void showNear(const QRect& globalAnchor);
    static QPoint placement(const QRect& anchor, const QSize& size, const QRect& screen);

    // nullopt is "Theo preset".
    void pick(std::optional<slideengine::TransitionKind> kind);
    void setDuration(double seconds);
    void applyToGroup(bool all);
    void replay();

    // Cell 0 is the preset, then the kinds in order.
    const std::vector<TransitionCell*>& cells() const { return m_cells; }
    ValueSlider* durationSlider() const { return m_duration; }
    InspectorButton* groupButton() const { return m_group; }
    QString headerText() const;

  private:
    void refresh();
    const SlideItem* item() const;
    std::optional<int> index() const;
    slideengine::TransitionSpec current() const;

    AppModel& m_model;
    slideengine::Uuid m_id;
    std::optional<slideengine::TransitionSpec> m_lastSpec;
    QLabel* m_inUse;
    std::vector<TransitionCell*> m_cells;
    ValueSlider* m_duration;
    InspectorButton* m_group;
};

} // namespace velmora
