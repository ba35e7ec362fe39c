// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ui/SuggestTextButton.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "app/kit/Settings.h"
#include "app/model/Desktop.h"
#include "app/ui/SuggestTextPanel.h"

namespace velmora {

// A press goes to m_suggestions, whose shownChanged signal makes followShown open or hide the
// panel; the panel's closed signal reports back to the model. The panel is built on a reference to
// m_suggestions, so that member must stay declared before m_panel.
SuggestTextButton::SuggestTextButton(AppModel& model, Settings& settings, Desktop& desktop, SlideItem item,
                                     SuggestTextModel::ModelFactory makeModel, QWidget* parent)
    : SymbolInspectorButton("sparkles", SuggestTextModel::buttonTitle(), Kind::normal, parent),
      m_suggestions(
          model, settings.store(), std::move(item),
          [&desktop](const QUrl& file) { desktop.openExternally(file); }, std::move(makeModel)),
      m_panel(new SuggestTextPanel(m_suggestions, this)) {
    setToolTip(SuggestTextModel::buttonToolTip());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &SuggestTextButton::clicked, &m_suggestions, &SuggestTextModel::press);
    connect(&m_suggestions, &SuggestTextModel::shownChanged, this, &SuggestTextButton::followShown);
    // A click outside or Escape closes the popup: the request goes on, its lines wait.
    connect(m_panel, &SuggestTextPanel::closed, &m_suggestions, &SuggestTextModel::close);
}

SuggestTextButton::~SuggestTextButton() = default;

// Also runs when a parent widget is hidden, for example with the page around it, not only when the
// button itself is.
void SuggestTextButton::hideEvent(QHideEvent* event) {
    SymbolInspectorButton::hideEvent(event);
    m_suggestions.leaveScreen();
}

void SuggestTextButton::followShown() {
    if (!m_suggestions.isShown()) {
        // Hiding a visible panel makes it emit closed, so the model's close is called once more
        // while it already counts as not shown.
        m_panel->hide();
        return;
    }
    // Comes first because the position below depends on the panel's final width and height.
    m_panel->adjustSize();
    // To the left of the button, its top with the button's, kept on the screen.
    const QPoint corner = mapToGlobal(QPoint(0, 0));
    QPoint place(corner.x() - m_panel->width() - 6, corner.y());
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // A 300 px panel beside a button at x = 200 would start at -106 and is moved to the area's
        // left edge. The inner max keeps the upper limit from falling below the lower one when the
        // panel is larger than the screen, a case std::clamp does not allow.
        place.setX(
            std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - m_panel->width())));
        place.setY(
            std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - m_panel->height())));
    }
    m_panel->move(place);
    m_panel->show();
}

} // namespace velmora
