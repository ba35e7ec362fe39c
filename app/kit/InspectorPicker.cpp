// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kit/InspectorPicker.h"

#include <QActionGroup>

namespace velmora {

// Builds one checkable menu action per option and keeps the title and check marks in line with
// m_selection through showSelection().
InspectorPicker::InspectorPicker(QVariantList options, Label label, const QVariant& selection,
                                 QWidget* parent)
    : InspectorPopup(QString(), parent), m_options(std::move(options)), m_label(std::move(label)),
      m_selection(selection), m_group(new QActionGroup(menu())) {
    // ExclusiveOptional allows no checked action, which a selection outside the options needs. It
    // also lets a click uncheck the current option; showSelection() then checks it again.
    m_group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    for (const QVariant& option : m_options) {
        QAction* action = menu()->addAction(m_label(option));
        action->setCheckable(true);
        action->setData(option);
        m_group->addAction(action);
        // triggered comes from a user's choice and not from setChecked(), so showSelection()
        // cannot set off chosen().
        connect(action, &QAction::triggered, this, [this, option] {
            m_selection = option;
            showSelection();
            emit chosen(option);
        });
    }
    showSelection();
}

void InspectorPicker::setSelection(const QVariant& selection) {
    if (selection == m_selection) return;
    m_selection = selection;
    showSelection();
}

void InspectorPicker::showSelection() {
    setTitle(m_label(m_selection));
    for (QAction* action : m_group->actions())
        action->setChecked(action->data() == m_selection);
}

} // namespace velmora
