// SPDX-License-Identifier: GPL-3.0-or-later
// An InspectorPopup over a list of options: the pill shows the chosen option's label,
// the menu lists every option and checks the chosen one. A value that is not among the
// options still shows its label, and no item is checked.
//
// setSelection() only shows; chosen() comes from the user's choice alone.
#pragma once

#include <functional>

#include <QVariant>
#include <QVariantList>

#include "app/kit/InspectorPopup.h"

class QActionGroup;

namespace velmora {

class InspectorPicker : public InspectorPopup {
    Q_OBJECT

  public:
    using Label = std::function<QString(const QVariant&)>;

    InspectorPicker(QVariantList options, Label label, const QVariant& selection, QWidget* parent = nullptr);

    const QVariant& selection() const { return m_selection; }
    void setSelection(const QVariant& selection);
    const QVariantList& options() const { return m_options; }

  signals:
    void chosen(const QVariant& option);

  private:
    void showSelection();

    QVariantList m_options;
    Label m_label;
    QVariant m_selection;
    QActionGroup* m_group;
};

} // namespace velmora
